// `homeguard sim` on the game scene, against the wall clock: game seconds run per
// second of real time, with the gun firing as it sweeps the field. Two fields:
// the normal spawn rate, and a crowd of 300 basic zombies kept alive by the
// top-up. The home is given health enough to outlast the run, so the field stays
// in play. Only the stretch between the script's two `time` lines is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/sim.hpp"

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

}  // namespace

BENCHMARK(simRun)->Name("Sim/GunFiring")->Arg(0)->ArgName("crowd")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(simRun)->Name("Sim/GunFiring")->Arg(300)->ArgName("crowd")->Unit(benchmark::kMillisecond)->UseManualTime();
