/*
 * Builds an Engine on in-process parts and lets a test drive it by hand: load a scene from JSON
 * text, step frames, call a handler, then look at the store, the trace or Recorder::calls. The
 * engine is given pointers to the other members, so they are built before it and have to outlive
 * it. Trace lines go to a temporary file, which trace() reads back as JSON.
 */
#pragma once
// A headless game with one extra class, `Recorder`, whose handler writes its label
// to a shared list, so tests see the order in which wired events reach their
// targets; and a trace kept in memory, so tests see the order of store writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game_registry.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/memory_store.hpp"

namespace hg::test {

class Recorder final : public Behaviour {
    HG_BEHAVIOUR(Recorder);
    static void describe(Describe<Recorder>& d) { d.FIELD(label).HANDLER(Record); }

    std::string label;
    // Static, so the recorders of all scenes and games append to one list; a new FlowGame empties
    // it.
    static inline std::vector<std::string> calls;
    void Record() { calls.push_back(label); }
};

class FlowGame {
public:
    explicit FlowGame(std::map<std::string, StoredValue> stored = {})
        : store_(std::move(stored)), traceFile_(std::tmpfile()), trace_(traceFile_) {
        game::registerGame(registry_);
        registry_.add<Recorder>();
        EngineSetup setup;
        setup.registry = &registry_;
        setup.store = &store_;
        setup.backend = &backend_;
        setup.ads = &ads_;
        setup.scenesDir = HOMEGUARD_SCENES_DIR;
        setup.trace = &trace_;
        engine_ = std::make_unique<Engine>(setup);
        Recorder::calls.clear();
    }
    ~FlowGame() {
        // The engine goes first, while the file behind its trace is still open.
        engine_.reset();
        std::fclose(traceFile_);
    }
    FlowGame(const FlowGame&) = delete;
    FlowGame& operator=(const FlowGame&) = delete;

    Engine& engine() { return *engine_; }
    MemoryStore& store() { return store_; }
    void load(const std::string& json) { engine_->loadSceneText(json, "test scene"); }
    void frames(int n) {
        // Fixed steps: 60 frames are one second at time scale 1.
        for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
    }
    GameObject& object(const std::string& name) {
        GameObject* o = engine_->scene().find(name);
        if (!o) throw std::runtime_error("no active object named " + name);
        return *o;
    }
    void call(const std::string& objectName, const std::string& className, const std::string& handler) {
        GameObject& o = object(objectName);
        const ClassInfo& cls = *engine_->registry().find(className);
        // className must be registered and must list the handler, because both lookups are
        // dereferenced at once.
        engine_->dispatch([&] { engine_->scene().call(o, cls, *cls.handler(handler)); });
    }
    // The trace lines of the given kinds, in order.
    std::vector<Json> trace(const std::vector<std::string>& kinds) {
        // The stream is both written and read, so pending output is flushed before the switch to
        // reading.
        std::fflush(traceFile_);
        std::rewind(traceFile_);
        std::vector<Json> out;
        std::string line;
        for (int c = std::fgetc(traceFile_); c != EOF; c = std::fgetc(traceFile_)) {
            if (c != '\n') {
                line.push_back(static_cast<char>(c));
                continue;
            }
            // A line is parsed once its newline is reached; a tail without one is left out.
            Json j = Json::parse(line);
            for (const auto& kind : kinds)
                if (j["ev"] == kind) out.push_back(j);
            line.clear();
        }
        // Back to the end, so that later trace lines follow the old ones.
        std::fseek(traceFile_, 0, SEEK_END);
        return out;
    }

private:
    Registry registry_;
    MemoryStore store_;
    HeadlessBackend backend_;
    HouseAds ads_;
    std::FILE* traceFile_;
    Trace trace_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace hg::test
