#pragma once
// A headless game for tests: the full game registry (plus `Recorder`), a memory
// store, the recording backend and a trace kept in memory, driven by fixed 1/60 s
// frames. Deterministic for a seed. Tests read the trace's JSON, so the whole JSON
// library comes with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"

namespace hg::test {

// A test class whose handler writes its label to a shared list, so tests see the
// order in which wired events reach their targets.
class Recorder final : public Behaviour {
    HG_BEHAVIOUR(Recorder);
    static void describe(Describe<Recorder>& d) { d.FIELD(label).FIELD(calls).HANDLER(Record); }

    std::string label;
    static inline std::vector<std::string> calls;
    void Record() { calls.push_back(label); }
};

class TestGame {
public:
    // With `billing`, the game has that billing service (which may outlive it, as a
    // phone's store outlives the game); without, it has none.
    explicit TestGame(std::map<std::string, StoredValue> stored = {}, std::uint64_t seed = 1, BillingService* billing = nullptr);
    ~TestGame();

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    MemoryStore& store() { return store_; }
    HeadlessBackend& backend() { return backend_; }
    RecordingAudio& audio() { return backend_.recorder(); }
    HouseAds& ads() { return ads_; }

    // A scene written in the test (the loader's format); throws LoadError.
    void loadText(const std::string& json);
    // A scene of the game, from scenes/.
    void loadScene(int index);

    void frames(int n);
    void run(double seconds);  // ceil(seconds * 60) frames

    GameObject& object(const std::string& name);  // an active object; fails the test when missing
    template <class T>
    T& behaviour(const std::string& objectName) {
        T* b = object(objectName).get<T>();
        if (!b) throw std::runtime_error(objectName + " has no " + T::kClassName);
        return *b;
    }
    GameObject& instantiate(const std::string& templateName, Vec3 position);
    // Calls a handler by name through the engine, as a wired event would.
    void call(const std::string& objectName, const std::string& className, const std::string& handler);
    // The trace events of the given kinds ("store", "call", "sound", ...), in order.
    std::vector<Json> trace(const std::vector<std::string>& kinds);

private:
    std::unique_ptr<Registry> registry_;
    MemoryStore store_;
    std::FILE* traceFile_;
    Trace trace_;
    HeadlessBackend backend_;
    HouseAds ads_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace hg::test
