// The engine's physics step (behaviour steps, world step, contact reports) against
// bare Box2D stepping the same bodies: N walkers pushed down every step onto a wall,
// and a mixed crowd of the game's own enemies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/game_registry.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"

namespace {

constexpr float kSpeed = 1.5f;

// Walks as the game's enemies do: the platform holds its velocity from step to step.
class Walker : public hg::Behaviour {
    HG_BEHAVIOUR(Walker);
    int touching = 0;
    static void describe(hg::Describe<Walker>& d) { d.FIELD(touching); }
    void onFirstFrame() override { holdVelocity(hg::Vec2{0.0f, -kSpeed}); }
    void onContactContinue(const hg::Contact& c) override { touching += c.otherTag == "Home"; }
};

// Walkers in a grid above a wide wall, so that most end up pressed against it or each other.
hg::Vec2 walkerAt(int i) { return {-9.0f + 0.9f * static_cast<float>(i % 20), 1.0f + 0.9f * static_cast<float>(i / 20)}; }

// An engine on the headless backend and a memory store, with the given classes.
struct BenchEngine {
    explicit BenchEngine(void (*add)(hg::Registry&)) {
        add(registry);
        engine = std::make_unique<hg::Engine>(
            hg::EngineSetup{.registry = &registry, .store = &store, .backend = &backend, .ads = &ads});
    }
    hg::Registry registry;
    hg::MemoryStore store;
    hg::HeadlessBackend backend;
    hg::HouseAds ads;
    std::unique_ptr<hg::Engine> engine;
};

// Bare Box2D set as the engine sets it: no gravity, no sleeping, no continuous collision.
struct BareWorld {
    explicit BareWorld(float wallHalfHeight) : world(b2Vec2(0.0f, 0.0f)) {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        b2BodyDef wallDef;
        wall = world.CreateBody(&wallDef);
        b2PolygonShape box;
        box.SetAsBox(12.0f, wallHalfHeight);
        wall->CreateFixture(&box, 0.0f);
    }
    b2Body* circle(hg::Vec2 p, float radius, bool sensor = false) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.gravityScale = 0.0f;
        def.position.Set(p.x, p.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.isSensor = sensor;
        b->CreateFixture(&fixture);
        return b;
    }
    b2World world;
    b2Body* wall;
};

// The walkers on the engine: a static wall tagged "Home" and N walkers with their behaviour.
class WalkerEngine {
public:
    explicit WalkerEngine(int n) : bench_([](hg::Registry& r) { r.add<Walker>(); }) {
        hg::Engine& engine = *bench_.engine;
        engine.loadSceneText(R"({"objects": [{"name": "Home", "tag": "Home", "position": [0, 0],
            "body": {"kind": "static", "shape": "box", "size": [24, 1]}}]})", "bench");
        hg::Scene& scene = engine.scene();
        for (int i = 0; i < n; ++i) {
            hg::GameObject& o = scene.createObject("FirstZombie");
            o.setTag("FirstZombie");
            const hg::Vec2 p = walkerAt(i);
            o.setPosition({p.x, p.y, 0.0f});
            o.body.emplace();
            o.body->radius = 0.4f;
            scene.addBody(o);
            scene.addBehaviour<Walker>(o);
        }
        engine.frame(1.0 / 60.0);  // first frames
        for (int i = 0; i < 100; ++i) step();  // settle against the wall
    }
    void step() { bench_.engine->scene().runPhysicsStep(0.02f); }

private:
    BenchEngine bench_;
};

// The same walkers on bare Box2D, set to walk every step. Like the engine's walkers,
// each counts the steps it touches the wall; a bare program finds those contacts the
// cheapest way, among the wall's own.
class WalkerBare {
public:
    explicit WalkerBare(int n) : bare_(0.5f), touching_(static_cast<std::size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            bodies_.push_back(bare_.circle(walkerAt(i), 0.4f));
            bodies_.back()->GetUserData().pointer = static_cast<std::uintptr_t>(i);
        }
        for (int i = 0; i < 100; ++i) step();
    }
    void step() {
        for (b2Body* b : bodies_) b->SetLinearVelocity(b2Vec2(0.0f, -kSpeed));
        bare_.world.Step(0.02f, hg::Physics::kVelocityIterations, hg::Physics::kPositionIterations);
        for (b2ContactEdge* e = bare_.wall->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching()) ++touching_[e->other->GetUserData().pointer];
    }

private:
    BareWorld bare_;
    std::vector<b2Body*> bodies_;
    std::vector<int> touching_;
};

void engineStep(benchmark::State& state) {
    WalkerEngine world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.step();
}

void box2dStep(benchmark::State& state) {
    WalkerBare world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.step();
}

// Both in turn, ten steps each, so that a shared machine's load falls on both alike
// while each runs in caches warm with its own world: the ratio is the engine's time
// over bare Box2D's. Times are per step.
template <class EngineWorld, class BareWorldOf>
void inTurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    EngineWorld engine(n);
    BareWorldOf bare(n);
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{};
    Clock::duration bareTime{};
    constexpr int kRun = 10;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRun; ++i) engine.step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRun; ++i) bare.step();
        const auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations()) * kRun;
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(engineTime).count() / steps;
    state.counters["box2d_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / steps;
    state.counters["ratio"] = std::chrono::duration<double>(engineTime) / std::chrono::duration<double>(bareTime);
}

void engineOverBox2d(benchmark::State& state) { inTurn<WalkerEngine, WalkerBare>(state); }

// The mixed crowd: half walkers pressed against a barrier, a quarter jumpers caught
// inside it (the renewed solid contact makes each jump again as soon as it lands, so
// its collider turns trigger and back every 0.3 s), a quarter shooters standing above,
// each firing a bullet every half second down through the walkers onto the barrier.
enum class Role { Walker, Jumper, Shooter };
Role roleOf(int i) { return i % 4 < 2 ? Role::Walker : i % 4 == 2 ? Role::Jumper : Role::Shooter; }
hg::Vec2 mixedAt(int i) {
    const float x = -9.0f + 0.9f * static_cast<float>((i / 4) % 20);
    const float row = static_cast<float>(i / 80);
    switch (roleOf(i)) {
        case Role::Jumper: return {x + 0.45f, 0.5f};
        case Role::Shooter: return {x, 6.0f + 0.9f * row};
        case Role::Walker: break;
    }
    return {x + 0.45f * static_cast<float>(i % 2), 1.0f + 0.9f * row};
}

constexpr float kBulletStep = 6.0f * 0.02f;  // world units a bullet moves in a step
constexpr int kShotEverySteps = 25;
constexpr int kJumpSteps = 15;

// The shooters' stop height is out of reach above them: they stop at once.
constexpr const char* kMixedScene = R"({
  "objects": [
    {"name": "APeffectDamageZombie", "behaviours": {"PlayEffectDamageZombie": {}}},
    {"name": "Spawner", "behaviours": {"SpawnCoin": {}, "SpawnFirstZombie": {"enabled": false}}},
    {"name": "GameManagerScore", "behaviours": {"ScoreInGame": {}}},
    {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {}}},
    {"name": "Barrier", "tag": "Barrier", "position": [0, 0], "body": {"kind": "static", "shape": "box", "size": [24, 0.4]}}
  ],
  "templates": [
    {"name": "FirstZombie", "tag": "FirstZombie", "body": {"kind": "dynamic", "shape": "circle", "radius": 0.4},
     "behaviours": {"FirstZombie": {"speed": -1.5, "defolthealthFirstZpmbie": 100, "AttackDelayBarrier": 1}}},
    {"name": "FastSecondZombie", "tag": "FastSecondZombie", "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3},
     "behaviours": {"FastSecondZombie": {"speed": 0, "defolthealthFastSecondZombie": 100}}},
    {"name": "ShotFourthZombie", "tag": "ShotFourthZombie", "body": {"kind": "dynamic", "shape": "circle", "radius": 0.4},
     "behaviours": {"ShotFourthZombie": {"speed": -1.5, "defoltHealthShotFourthZombie": 100, "minY": 100, "maxY": 100,
       "Bullet": "@Bullet", "timeShot": 0, "timeRechargeBullet": 0.48, "distanceStartBullet": -0.5}}},
    {"name": "Bullet", "tag": "BulletShotFourthZombie", "body": {"kind": "moved", "shape": "circle", "radius": 0.1},
     "behaviours": {"SpeedBulleyShotFourthZombie": {"speed": 6, "dir": [0, -1], "outsideField": 30}}}
  ]
})";

// The crowd on the engine, with the game's own enemy classes.
class MixedEngine {
public:
    explicit MixedEngine(int n) : bench_(hg::game::registerGame) {
        hg::Engine& engine = *bench_.engine;
        engine.loadSceneText(kMixedScene, "bench");
        hg::Scene& scene = engine.scene();
        const char* templates[] = {"FirstZombie", "FastSecondZombie", "ShotFourthZombie"};
        for (int i = 0; i < n; ++i) {
            const hg::Vec2 p = mixedAt(i);
            scene.instantiate(hg::TemplateRef{scene.findTemplate(templates[static_cast<int>(roleOf(i))])->handle()},
                              {p.x, p.y, 0.0f});
        }
        for (int i = 0; i < 100; ++i) step();
    }
    // A frame of exactly one physics step, with the routines (the jumps) and removals (the bullets) it brings.
    void step() { bench_.engine->frame(hg::Physics::kStep); }
    int bodies() { return bench_.engine->scene().physics().world().GetBodyCount(); }

private:
    BenchEngine bench_;
};

// The same crowd and rules on bare Box2D.
class MixedBare {
public:
    explicit MixedBare(int n) : bare_(0.2f) {
        for (int i = 0; i < n; ++i) {
            const hg::Vec2 p = mixedAt(i);
            switch (roleOf(i)) {
                case Role::Walker: walkers_.push_back(bare_.circle(p, 0.4f)); break;
                case Role::Jumper: jumpers_.push_back({bare_.circle(p, 0.3f), 0}); break;
                case Role::Shooter: shooters_.push_back(bare_.circle(p, 0.4f)); break;
            }
        }
        for (int i = 0; i < 100; ++i) step();
    }
    void step() {
        for (b2Body* b : walkers_) b->SetLinearVelocity(b2Vec2(0.0f, -1.5f));
        for (Jumper& j : jumpers_) {
            j.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            if (j.airborne > 0 && --j.airborne == 0) j.body->GetFixtureList()->SetSensor(false);
        }
        for (b2Body* b : shooters_) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        if (steps_ % kShotEverySteps == 0)
            for (b2Body* s : shooters_)
                bullets_.push_back(bare_.circle({s->GetPosition().x, s->GetPosition().y - 0.5f}, 0.1f, true));
        for (b2Body* b : bullets_) b->SetTransform(b->GetPosition() + b2Vec2(0.0f, -kBulletStep), 0.0f);
        bare_.world.Step(0.02f, hg::Physics::kVelocityIterations, hg::Physics::kPositionIterations);
        // A bullet touching the barrier goes, as the game's does.
        std::vector<b2Body*> hit;
        for (b2Contact* c = bare_.world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            b2Body* a = c->GetFixtureA()->GetBody();
            b2Body* b = c->GetFixtureB()->GetBody();
            if (a == bare_.wall && isBullet(b)) hit.push_back(b);
            if (b == bare_.wall && isBullet(a)) hit.push_back(a);
        }
        for (b2Body* b : hit) {
            std::erase(bullets_, b);
            bare_.world.DestroyBody(b);
        }
        // A solid jumper touching the barrier jumps: a sensor for the jump's steps.
        for (Jumper& j : jumpers_) {
            if (j.airborne > 0) continue;
            for (b2ContactEdge* e = j.body->GetContactList(); e; e = e->next)
                if (e->other == bare_.wall && e->contact->IsTouching()) {
                    j.body->GetFixtureList()->SetSensor(true);
                    j.airborne = kJumpSteps;
                    break;
                }
        }
        ++steps_;
    }
    int bodies() { return bare_.world.GetBodyCount(); }

private:
    struct Jumper {
        b2Body* body;
        int airborne;  // steps left as a sensor
    };
    static bool isBullet(b2Body* b) { return b->GetFixtureList()->GetShape()->m_radius < 0.2f; }
    BareWorld bare_;
    std::vector<b2Body*> walkers_, shooters_, bullets_;
    std::vector<Jumper> jumpers_;
    int steps_ = 0;
};

template <class World>
void mixedStep(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.step();
    state.counters["bodies"] = world.bodies();
}

void mixedOverBox2d(benchmark::State& state) { inTurn<MixedEngine, MixedBare>(state); }

}  // namespace

BENCHMARK(engineStep)->Name("Physics/Engine")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(box2dStep)->Name("Physics/Box2D")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(engineOverBox2d)->Name("Physics/EngineOverBox2D")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(mixedStep<MixedEngine>)->Name("Physics/EngineMixed")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(mixedStep<MixedBare>)->Name("Physics/Box2DMixed")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(mixedOverBox2d)->Name("Physics/EngineMixedOverBox2D")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
