// The engine's physics step (behaviour steps, world step, contact reports) against
// bare Box2D stepping the same bodies: N walkers pushed down every step onto a wall.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/memory_store.hpp"

namespace {

constexpr float kSpeed = 1.5f;

class Walker : public hg::Behaviour {
    HG_BEHAVIOUR(Walker);
    int touching = 0;
    static void describe(hg::Describe<Walker>& d) { d.FIELD(touching); }
    void onPhysicsStep(float) override { object().setVelocity({0.0f, -kSpeed}); }
    void onContactContinue(const hg::Contact& c) override { touching += c.otherTag == "Home"; }
};

// Walkers in a grid above a wide wall, so that most end up pressed against it or each other.
hg::Vec2 walkerAt(int i) { return {-9.0f + 0.9f * static_cast<float>(i % 20), 1.0f + 0.9f * static_cast<float>(i / 20)}; }

void engineStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    hg::Registry registry;
    registry.add<Walker>();
    hg::MemoryStore store;
    hg::HeadlessBackend backend;
    hg::HouseAds ads;
    const hg::EngineSetup setup{
        .registry = &registry,
        .store = &store,
        .backend = &backend,
        .ads = &ads};
    hg::Engine engine(setup);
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
    for (int i = 0; i < 100; ++i) scene.runPhysicsStep(0.02f);  // settle against the wall
    for (auto _ : state) scene.runPhysicsStep(0.02f);
}

void box2dStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(false);
    b2BodyDef wallDef;
    b2Body* wall = world.CreateBody(&wallDef);
    b2PolygonShape box;
    box.SetAsBox(12.0f, 0.5f);
    wall->CreateFixture(&box, 0.0f);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.gravityScale = 0.0f;
        const hg::Vec2 p = walkerAt(i);
        def.position.Set(p.x, p.y);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        b->CreateFixture(&fixture);
        bodies.push_back(b);
    }
    auto step = [&] {
        for (b2Body* b : bodies) b->SetLinearVelocity(b2Vec2(0.0f, -kSpeed));
        world.Step(0.02f, 8, 3);
    };
    for (int i = 0; i < 100; ++i) step();
    for (auto _ : state) step();
}

}  // namespace

BENCHMARK(engineStep)->Name("Physics/Engine")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(box2dStep)->Name("Physics/Box2D")->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
