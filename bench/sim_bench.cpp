// `homeguard sim` on the game scene, against the wall clock: game seconds run per
// second of real time, with the gun firing as it sweeps the field. Two fields:
// the normal spawn rate, and a crowd of 300 basic zombies kept alive by the
// top-up. The home is given health enough to outlast the run, so the field stays
// in play. Only the stretch between the script's two `time` lines is timed.
//
// Beside it, the floor of the crowd: bare Box2D, set and stepped as the engine
// sets and steps it, with 300 walkers let in as the script lets them in and pushed
// down onto the home every step, timed over the same ten seconds. No game can run
// such a crowd faster than this on Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/sim.hpp"
#include "platform/physics/physics.hpp"
#include "platform/base/random.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The sim's output: keeps what was printed and when each line was flushed.
class StampedOutput final : public std::stringbuf {
public:
    std::vector<Clock::time_point> stamps;

private:
    int sync() override {
        stamps.push_back(Clock::now());
        return 0;
    }
};

std::string script(int crowd, double seconds) {
    std::ostringstream s;
    s << "store set-int SaveHealthHomeUp 1000000000\n"
         "load 1\nframes 2\npress ButtonStartGame\n";
    if (crowd > 0) {
        // About ten new zombies a second: as fast as the lane takes them without
        // piling them onto each other at the spawn line.
        s << "set Spawner SpawnFirstZombie countZombie " << crowd << '\n';
        for (int i = 0; i < crowd; ++i) s << "call Spawner SpawnFirstZombie Spawn\nframes 6\n";
    }
    s << "touch down 100 1000\nrun 2\ntime\n";
    // The finger sweeps the gun across the field and back, half a second a stop.
    const int stops = static_cast<int>(seconds * 2.0);
    for (int i = 0; i < stops; ++i) {
        const int leg = i % 16;
        const int x = 100 + 65 * (leg < 8 ? leg : 16 - leg);
        s << "touch move " << x << " 1000\nrun 0.5\n";
    }
    s << "time\ncount FirstZombie\n";
    return s.str();
}

double gameSeconds(const std::string& timeLine) { return std::stod(timeLine.substr(timeLine.find(':') + 1)); }

void simRun(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    const std::string text = script(crowd, crowd > 0 ? 10.0 : 30.0);
    const hg::app::SimOptions options{.seed = 7, .scenes = HOMEGUARD_SCENES_DIR};
    double game = 0.0;
    double wall = 0.0;
    std::string alive;
    for (auto _ : state) {
        std::istringstream in(text);
        StampedOutput buffer;
        std::ostream out(&buffer);
        std::ostringstream err;
        if (hg::app::runSim(options, in, out, err) != 0 || buffer.stamps.size() != 3) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        std::istringstream lines(buffer.str());
        std::string first, second;
        std::getline(lines, first);
        std::getline(lines, second);
        std::getline(lines, alive);
        const double spent = std::chrono::duration<double>(buffer.stamps[1] - buffer.stamps[0]).count();
        state.SetIterationTime(spent);
        game += gameSeconds(second) - gameSeconds(first);
        wall += spent;
    }
    state.counters["x_realtime"] = game / wall;
    state.SetLabel(alive);
}

// The scene's numbers: the home's box, the spawn line and lane, the basic walker.
constexpr float kHomeY = -5.35f;
constexpr float kSpawnY = 8.8f;
constexpr float kLane = 2.85f;
constexpr float kWalkerSpeed = -0.9f;

void crowdFloor(benchmark::State& state) {
    const int crowd = static_cast<int>(state.range(0));
    constexpr int kStepsPerSpawn = 5;  // one every six frames of 1/60 s
    constexpr int kTimedSteps = 500;   // ten seconds
    double game = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        b2World world(b2Vec2(0.0f, 0.0f));
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        b2BodyDef homeDef;
        homeDef.position.Set(0.0f, kHomeY);
        b2PolygonShape home;
        home.SetAsBox(3.8f, 0.5f);
        world.CreateBody(&homeDef)->CreateFixture(&home, 0.0f);
        std::vector<b2Body*> walkers;
        hg::Random random(7);
        const auto step = [&] {
            for (b2Body* w : walkers) w->SetLinearVelocity(b2Vec2(0.0f, kWalkerSpeed));
            world.Step(static_cast<float>(hg::Physics::kStep), hg::Physics::kVelocityIterations,
                       hg::Physics::kPositionIterations);
        };
        for (int i = 0; i < crowd; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.gravityScale = 0.0f;
            def.allowSleep = false;
            def.position.Set(random.range(-kLane, kLane), kSpawnY);
            b2Body* w = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.35f;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.0f;
            w->CreateFixture(&fixture);
            walkers.push_back(w);
            for (int k = 0; k < kStepsPerSpawn; ++k) step();
        }
        for (int k = 0; k < 100; ++k) step();
        const auto start = Clock::now();
        for (int k = 0; k < kTimedSteps; ++k) step();
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(spent);
        game += kTimedSteps * hg::Physics::kStep;
        wall += spent;
    }
    state.counters["x_realtime"] = game / wall;
}

}  // namespace

BENCHMARK(simRun)->Name("Sim/GunFiring")->Arg(0)->ArgName("crowd")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(simRun)->Name("Sim/GunFiring")->Arg(300)->ArgName("crowd")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(crowdFloor)->Name("Sim/CrowdOnBareBox2D")->Arg(300)->ArgName("crowd")->Unit(benchmark::kMillisecond)->UseManualTime();
