/*
 * Builds a game engine around members of the test object, steps it by hand and reads back what it
 * traced. The constructor hands the engine pointers to the registry, store, backend, ads and
 * trace, so these must outlive it. A test loads a scene, advances frames or calls handlers, then
 * parses the trace file. Failed lookups throw runtime_error naming what was missing.
 */
#include "support/test_game.hpp"

#include <cmath>

#include "game/game_registry.hpp"

namespace hg::test {

TestGame::TestGame(std::map<std::string, StoredValue> stored, std::uint64_t seed, BillingService* billing)
    : registry_(std::make_unique<Registry>()), store_(std::move(stored)), traceFile_(std::tmpfile()), trace_(traceFile_) {
    game::registerGame(*registry_);
    registry_->add<Recorder>();
    const EngineSetup setup{
        .registry = registry_.get(),
        .store = &store_,
        .backend = &backend_,
        .ads = &ads_,
        .billing = billing,
        .scenesDir = HOMEGUARD_SCENES_DIR,
        .seed = seed,
        .trace = &trace_};
    engine_ = std::make_unique<Engine>(setup);
}

TestGame::~TestGame() {
    // The engine holds a pointer to the trace, which was built on this file, so it goes before the
    // file closes.
    engine_.reset();
    std::fclose(traceFile_);
}

void TestGame::loadText(const std::string& json) { engine_->loadSceneText(json, "test scene"); }

void TestGame::loadScene(int index) { engine_->loadSceneNow(index); }

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
}

// The 1e-9 absorbs rounding in the product: 6.0000000001 gives 6 frames, not 7, while 0.51 s
// (30.6) still gives 31.
void TestGame::run(double seconds) { frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

GameObject& TestGame::object(const std::string& name) {
    GameObject* o = scene().find(name);
    if (!o) throw std::runtime_error("no active object named " + name);
    return *o;
}

GameObject& TestGame::instantiate(const std::string& templateName, Vec3 position) {
    const std::string name = templateName.rfind('@', 0) == 0 ? templateName.substr(1) : templateName;
    GameObject* t = scene().findTemplate(name);
    if (!t) throw std::runtime_error("no template named " + name);
    GameObject* o = scene().instantiate(TemplateRef{t->handle()}, position);
    if (!o) throw std::runtime_error("instantiating " + name + " failed");
    return *o;
}

void TestGame::call(const std::string& objectName, const std::string& className, const std::string& handler) {
    GameObject* o = scene().find(objectName);
    // An active object wins; only then is a template tried, with a leading '@' dropped.
    if (!o) o = scene().findTemplate(objectName.rfind('@', 0) == 0 ? objectName.substr(1) : objectName);
    if (!o) throw std::runtime_error("no object named " + objectName);
    const ClassInfo* cls = engine_->registry().find(className);
    if (!cls) throw std::runtime_error("no class " + className);
    const HandlerInfo* h = cls->handler(handler);
    if (!h) throw std::runtime_error(className + " has no handler " + handler);
    engine_->dispatch([&] { scene().call(*o, *cls, *h); });
}

std::vector<Json> TestGame::trace(const std::vector<std::string>& kinds) {
    // Reading starts from the first event on every call, so earlier results come back again.
    std::fflush(traceFile_);
    std::rewind(traceFile_);
    std::vector<Json> out;
    std::string line;
    for (int c = std::fgetc(traceFile_); c != EOF; c = std::fgetc(traceFile_)) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        Json j = Json::parse(line);
        for (const auto& kind : kinds)
            if (j["ev"] == kind) out.push_back(j);
        line.clear();
    }
    // Back to the end, so later events append rather than overwrite.
    std::fseek(traceFile_, 0, SEEK_END);
    return out;
}

}  // namespace hg::test
