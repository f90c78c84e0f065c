#pragma once
// Test behaviours that write every hook they receive to a shared log, and a small
// engine on a memory store and the recording backend to run them in.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"

namespace hg::test {

inline std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Behaviour {
    HG_BEHAVIOUR(Probe);
    std::string label = "p";
    float speed = 0.0f;
    int hits = 0;
    bool flag = false;
    Vec2 point{};
    ObjectRef target;
    TemplateRef spawn;
    Event onPing;
    std::vector<int> numbers;
    static inline int shared = 0;

    static void describe(Describe<Probe>& d) {
        d.FIELD(label).FIELD(speed).FIELD(hits).FIELD(flag).FIELD(point).FIELD(target).FIELD(spawn).FIELD(onPing)
            .FIELD(numbers).FIELD(shared).HANDLER(Ping).HANDLER(Count).HANDLER(Spawn).HANDLER(Die);
    }
    void log(const std::string& what) { probeLog().push_back(label + ":" + what); }
    void onCreate() override { log("create"); }
    void onFirstFrame() override { log("first"); }
    void onFrame(float dt) override { log(dt == 0.0f ? "frame0" : "frame"); }
    void onPhysicsStep(float) override {
        log("step");
        if (speed != 0.0f) object().setVelocity({0.0f, -speed});
    }
    void onContactBegin(const Contact& c) override { log("begin " + c.otherTag); }
    void onContactContinue(const Contact& c) override { log("continue " + c.otherTag); }
    void onContactEnd(const Contact& c) override { log("end " + c.otherTag); }
    void onTriggerBegin(const Contact& c) override { log("tbegin " + c.otherTag); }
    void onTriggerEnd(const Contact& c) override { log("tend " + c.otherTag); }
    void Ping() {
        log("ping");
        FIRE(onPing);
    }
    void Count() { ++hits; }
    void Spawn() { scene().instantiate(spawn, {0, 0, 0}); }
    void Die() { object().remove(); }
};

// A probe that only logs what it is called with (no per-frame noise).
class Quiet : public Behaviour {
    HG_BEHAVIOUR(Quiet);
    std::string label = "q";
    static void describe(Describe<Quiet>& d) { d.FIELD(label).HANDLER(Ping); }
    void Ping() { probeLog().push_back(label + ":ping"); }
};

// Calls the Quiet on "Anchor" by name, as game classes call one another; and, against
// the rules, a call it never declared.
class Caller : public Behaviour {
    HG_BEHAVIOUR(Caller);
    static constexpr NamedCall kPingAnchor{"Anchor", "Quiet", "Ping"};
    static void describe(Describe<Caller>& d) { d.HANDLER(CallAnchor).HANDLER(CallUndeclared).calls(kPingAnchor); }
    void CallAnchor() { call(kPingAnchor); }
    void CallUndeclared() { call(NamedCall{"Anchor", "Probe", "Ping"}); }
};

// Declared calls with a misspelt class, and with a misspelt handler.
class CallsMisspeltClass : public Behaviour {
    HG_BEHAVIOUR(CallsMisspeltClass);
    static void describe(Describe<CallsMisspeltClass>& d) { d.calls({"Anchor", "Quite", "Ping"}); }
};
class CallsMisspeltHandler : public Behaviour {
    HG_BEHAVIOUR(CallsMisspeltHandler);
    static void describe(Describe<CallsMisspeltHandler>& d) { d.calls({"Anchor", "Quiet", "Pong"}); }
};

// Timed routines: a wait that logs when it ends, and a routine that starts another.
class Waiter : public Behaviour {
    HG_BEHAVIOUR(Waiter);
    float seconds = 1.0f;
    static void describe(Describe<Waiter>& d) { d.FIELD(seconds).HANDLER(StartWait).HANDLER(StartChain); }
    void StartWait() { start(waitThenLog(seconds, "done")); }
    void StartChain() { start(chain(seconds)); }

private:
    Routine waitThenLog(double s, std::string what) {
        co_await wait(s);
        probeLog().push_back(what + "@" + std::to_string(static_cast<int>(engine().gameTime() * 1000.0 + 0.5)));
    }
    Routine chain(double s) {
        co_await wait(s);
        start(waitThenLog(s, "inner"));
        probeLog().push_back("outer@" + std::to_string(static_cast<int>(engine().gameTime() * 1000.0 + 0.5)));
    }
};

class World {
public:
    World() {
        registry.add<Probe>();
        registry.add<Quiet>();
        registry.add<Caller>();
        registry.add<CallsMisspeltClass>();
        registry.add<CallsMisspeltHandler>();
        registry.add<Waiter>();
        const EngineSetup setup{
            .registry = &registry,
            .store = &store,
            .backend = &backend,
            .ads = &ads,
            .scenesDir = HOMEGUARD_TEST_DATA};
        engine = std::make_unique<Engine>(setup);
        probeLog().clear();
    }
    void load(const std::string& json) { engine->loadSceneText(json, "test.json"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
    }
    GameObject& find(const std::string& name) {
        GameObject* o = engine->scene().find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T = Probe>
    T& probe(const std::string& name) {
        return *find(name).get<T>();
    }
    // The log without per-frame and per-step lines, for order checks of the rest.
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& l : probeLog())
            if (l.find(":frame") == std::string::npos && l.find(":step") == std::string::npos) out.push_back(l);
        return out;
    }

    Registry registry;
    MemoryStore store;
    HeadlessBackend backend;
    HouseAds ads;
    std::unique_ptr<Engine> engine;
};

}  // namespace hg::test
