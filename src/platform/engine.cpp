#include "platform/engine.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/loading/data_file.hpp"
#include "platform/loading/scene_loader.hpp"

namespace hg {
namespace {

// The game's view of the store: forwards everything, traces each write, and tells
// the engine when the store has something to commit or to say.
class TracedStore final : public Store {
public:
    TracedStore(Store& inner, const Engine& engine, bool& used) : inner_(inner), engine_(engine), used_(used) {}
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    std::int32_t getInt(const std::string& key) const override { return inner_.getInt(key); }
    float getFloat(const std::string& key) const override { return inner_.getFloat(key); }
    void setInt(const std::string& key, std::int32_t value) override {
        used_ = true;
        inner_.setInt(key, value);
        engine_.traceWrite("store", [&] { return Json({{"op", "set"}, {"key", key}, {"value", value}}); });
    }
    void setFloat(const std::string& key, float value) override {
        used_ = true;
        inner_.setFloat(key, value);
        engine_.traceWrite("store", [&] { return Json({{"op", "set"}, {"key", key}, {"value", value}}); });
    }
    void deleteKey(const std::string& key) override {
        used_ = true;
        inner_.deleteKey(key);
        engine_.traceWrite("store", [&] { return Json({{"op", "delete"}, {"key", key}}); });
    }
    std::optional<StoredValue> get(const std::string& key) const override { return inner_.get(key); }
    std::vector<std::string> keys() const override { return inner_.keys(); }
    void commit() override { inner_.commit(); }
    void checkpoint() override {
        used_ = true;
        inner_.checkpoint();
    }
    std::vector<std::string> takeNotices() override { return inner_.takeNotices(); }

private:
    Store& inner_;
    const Engine& engine_;
    bool& used_;
};

bool shown(const UiPart& ui) { return ui.color.a > 0.0f || !ui.picture.empty(); }

}  // namespace

const ClassInfo* engineRegistryFind(const Engine& engine, const std::string& name) {
    return engine.registry().find(name);
}

Engine::Engine(const EngineSetup& setup)
    : registry_(*setup.registry),
      store_(*setup.store),
      tracedStore_(std::make_unique<TracedStore>(*setup.store, *this, storeUsed_)),
      backend_(*setup.backend),
      ads_(*setup.ads),
      billing_(setup.billing),
      scenesDir_(setup.scenesDir),
      trace_(setup.trace),
      recorder_(setup.recorder),
      random_(setup.seed),
      mixer_(setup.backend->audio()),
      scene_(std::make_unique<Scene>(*this)) {
    // A game starts from the class-wide values of a fresh process, even when an earlier
    // game of the same process (a test's) changed them.
    registry_.restoreClassWide();
    for (const std::string& n : store_.takeNotices()) notice(n);
    ads_.setObserver([this](const AdNote& n) {
        traceWrite("ad", [&] {
            Json j = {{"op", n.op}};
            if (n.ad) j.update({{"ad", n.ad}, {"kind", adKindName(n.kind)}, {"unit", n.unit}});
            return j;
        });
    });
    if (billing_)
        billing_->setObserver([this](const PurchaseNote& n) {
            traceWrite("purchase", [&] {
                Json j = {{"op", n.op}, {"product", n.product}};
                if (n.id) j["id"] = n.id;
                return j;
            });
        });
}

Engine::~Engine() {
    ads_.setObserver({});
    if (billing_) {
        billing_->setObserver({});
        billing_->onPurchase({});
    }
    scene_.reset();
    store_.commit();
    store_.checkpoint();
}

void Engine::setTimeScale(float scale) {
    timeScale_ = scale > 0.0f ? std::min(scale, kMaxTimeScale) : 0.0f;
    traceWrite("timescale", [&] { return Json({{"value", timeScale_}}); });
}

void Engine::writeTrace(const char* ev, Json fields) const {
    trace_->setClock(gameTime_, frame_);
    trace_->write(ev, std::move(fields));
}

void Engine::endDispatch() {
    storeUsed_ = false;
    store_.commit();
    for (const std::string& n : store_.takeNotices()) notice(n);
}

// ---- Camera ---------------------------------------------------------------

GameObject* Engine::mainCamera() const {
    for (Handle h : scene_->objects())
        if (GameObject* o = scene_->get(h); o && o->camera && o->activeInHierarchy()) return o;
    return nullptr;
}

float Engine::aspect() const {
    const Vec2 s = screenSize();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

Engine::View Engine::view() const {
    const Vec2 s = screenSize();
    const GameObject* cam = mainCamera();
    const float half = cam ? cam->camera->orthographicSize : 5.0f;
    return {cam ? cam->position() : Vec3{}, s * 0.5f, s.y / (2.0f * half)};
}

Vec3 Engine::screenToWorld(Vec2 p) const {
    const View v = view();
    return {v.centre.x + (p.x - v.screenCentre.x) / v.pixelsPerUnit, v.centre.y - (p.y - v.screenCentre.y) / v.pixelsPerUnit,
            0.0f};
}

Vec2 Engine::worldToScreen(Vec3 w) const {
    const View v = view();
    return {v.screenCentre.x + (w.x - v.centre.x) * v.pixelsPerUnit, v.screenCentre.y - (w.y - v.centre.y) * v.pixelsPerUnit};
}

// ---- UI and touch ---------------------------------------------------------

void Engine::safeArea(float& x, float& y, float& w, float& h) const {
    const Vec2 s = screenSize();
    float top = 0.0f;
    float bottom = 0.0f;
    if (!backend_.safeInsets(top, bottom)) {
        const bool tall = s.x > 0.0f && s.y / s.x > 2.0f + 1e-3f;
        top = tall ? 0.04f * s.y : 0.0f;
        bottom = tall ? 0.025f * s.y : 0.0f;
    }
    // On a screen wider than the reference the camera shows the field as a centred
    // column of the reference aspect, and the UI stays on it.
    w = std::min(s.x, s.y * kReference.x / kReference.y);
    x = (s.x - w) * 0.5f;
    y = top;
    h = s.y - top - bottom;
}

void Engine::uiRect(const GameObject& object, float& x, float& y, float& w, float& h) const {
    const Vec2 s = screenSize();
    const UiPart& ui = *object.ui;
    // The 720 x 1280 reference scales uniformly to fit; anchors follow the real edges
    // of the safe area, and only full-screen panels reach under the notch.
    const float k = std::min(s.x / kReference.x, s.y / kReference.y);
    if (ui.world) {
        const Vec2 at = worldToScreen(object.position());
        w = ui.size.x * k;
        h = ui.size.y * k;
        x = at.x + ui.position.x * k - w * 0.5f;
        y = at.y + ui.position.y * k - h * 0.5f;
        return;
    }
    float px = 0.0f, py = 0.0f, pw = s.x, ph = s.y;
    if (!ui.stretch) safeArea(px, py, pw, ph);
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->ui) {
            uiRect(*p, px, py, pw, ph);
            break;
        }
    if (ui.stretch) {
        x = px;
        y = py;
        w = pw;
        h = ph;
        return;
    }
    const Vec2 centre{px + ui.anchor.x * pw + ui.position.x * k, py + ui.anchor.y * ph + ui.position.y * k};
    w = ui.size.x * k;
    h = ui.size.y * k;
    x = centre.x - w * 0.5f;
    y = centre.y - h * 0.5f;
}

GameObject* Engine::buttonAt(Vec2 p) const {
    // The top-most rect under the finger that takes touches answers: a button, or a
    // shown panel, which holds the touch so nothing beneath it answers.
    GameObject* top = nullptr;
    for (Handle h : scene_->uiObjects()) {
        GameObject* o = scene_->get(h);
        if (!o || !o->ui || o->removing() || !o->activeInHierarchy()) continue;
        const UiPart& ui = *o->ui;
        if (!ui.button && !shown(ui)) continue;
        float x, y, w, hh;
        uiRect(*o, x, y, w, hh);
        if (p.x < x || p.x > x + w || p.y < y || p.y > y + hh) continue;
        if (!top || ui.order >= top->ui->order) top = o;
    }
    return top && top->ui->button ? top : nullptr;
}

bool Engine::fullScreenPanelAt(Vec2 p) const {
    // A stretched panel covers the screen when every UI parent above it does.
    const auto fullScreen = [](const GameObject& o) {
        for (const GameObject* q = &o; q; q = q->parent())
            if (q->ui && (!q->ui->stretch || q->ui->world)) return false;
        return true;
    };
    for (Handle h : scene_->uiObjects()) {
        const GameObject* o = scene_->get(h);
        if (!o || !o->ui || !shown(*o->ui) || !fullScreen(*o) || o->removing() || !o->activeInHierarchy()) continue;
        float x, y, w, hh;
        uiRect(*o, x, y, w, hh);
        if (p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + hh) return true;
    }
    return false;
}

void Engine::record(RecordedEvent e) {
    // The insets are asked for once a frame (a page computes them); the size at every
    // input, as a window resized between two frames changes where a finger lands.
    if (e.kind == RecordedKind::Screen || recordedInsets_[0] < 0.0f) {
        float top = 0.0f;
        float bottom = 0.0f;
        const bool insets = backend_.safeInsets(top, bottom);
        insets_ = {insets ? 1.0f : 0.0f, top, bottom};
    }
    const Vec2 size = screenSize();
    if (size.x != recordedScreen_.x || size.y != recordedScreen_.y || insets_ != recordedInsets_) {
        recordedScreen_ = size;
        recordedInsets_ = insets_;
        recorder_->add({.kind = RecordedKind::Screen,
                        .position = size,
                        .insets = insets_[0] > 0.0f,
                        .insetTop = insets_[1],
                        .insetBottom = insets_[2]});
    }
    if (e.kind != RecordedKind::Screen) recorder_->add(e);
}

void Engine::setAcceleration(Vec3 a) {
    if (recorder_ && (a.x != input_.acceleration.x || a.y != input_.acceleration.y || a.z != input_.acceleration.z)) {
        RecordedEvent e;
        e.kind = RecordedKind::Tilt;
        e.tilt = a;
        record(e);
    }
    input_.acceleration = a;
}

void Engine::followScreen() {
    const Vec2 s = screenSize();
    if (s == touchScreen_) return;
    const Vec2 old = std::exchange(touchScreen_, s);
    if (old.x <= 0.0f || old.y <= 0.0f) return;
    const auto follow = [&](Vec2& p) { p = {p.x * s.x / old.x, p.y * s.y / old.y}; };
    for (Touch& t : input_.touches) follow(t.position);
    follow(adTouch_);
}

void Engine::touchDown(Vec2 p, FingerId finger) {
    if (recorder_) record({.kind = RecordedKind::TouchDown, .finger = finger, .position = p});
    followScreen();
    if (purchaseSheet() && !adOnScreen()) {
        adTouch_ = p;
        billing_->touchDown(p, screenSize());
        return;
    }
    if (adOnScreen()) {
        adTouch_ = p;
        ads_.touchDown(p, screenSize());
        return;
    }
    if (Touch* t = touchOf(finger)) {
        t->position = p;
        return;
    }
    input_.touches.push_back({finger, p});
    GameObject* b = buttonAt(p);
    presses_.push_back({finger, b ? b->handle() : Handle{}});
}

void Engine::touchMove(Vec2 p, FingerId finger) {
    if (recorder_) record({.kind = RecordedKind::TouchMove, .finger = finger, .position = p});
    followScreen();
    if (serviceOnScreen()) {
        adTouch_ = p;
        return;
    }
    if (Touch* t = touchOf(finger))
        t->position = p;
    else
        input_.touches.push_back({finger, p});
}

void Engine::touchUp(FingerId finger) {
    if (recorder_) record({.kind = RecordedKind::TouchUp, .finger = finger});
    followScreen();
    if (purchaseSheet() && !adOnScreen()) {
        billing_->touchUp(adTouch_, screenSize());
        return;
    }
    if (adOnScreen()) {
        ads_.touchUp(adTouch_, screenSize());
        return;
    }
    lift(finger);
}

void Engine::lift(FingerId finger) {
    const Touch* t = touchOf(finger);
    if (!t) return;
    const auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& q) { return q.finger == finger; });
    if (press != presses_.end()) {
        const GameObject* b = press->button.valid() ? buttonAt(t->position) : nullptr;
        if (b && b->handle() == press->button) clicks_.push_back(press->button);
        presses_.erase(press);
    }
    // The rest keep their order, so the oldest finger still down comes first.
    std::erase_if(input_.touches, [&](const Touch& q) { return q.finger == finger; });
}

Touch* Engine::touchOf(FingerId finger) {
    const auto it = std::find_if(input_.touches.begin(), input_.touches.end(), [&](const Touch& t) { return t.finger == finger; });
    return it == input_.touches.end() ? nullptr : &*it;
}

bool Engine::press(GameObject& object) {
    if (recorder_) record({.kind = RecordedKind::Press, .text = object.name()});
    return click(object);
}

bool Engine::click(GameObject& object) {
    if (!object.ui || !object.ui->button || !object.ui->interactable || !object.activeInHierarchy()) return false;
    // One dispatched call: the writes of every handler the click reaches commit together.
    dispatch([&] { scene_->fire(object.name(), "Button", object.ui->onClick, "onClick"); });
    return true;
}

void Engine::processClicks() {
    for (const Handle h : std::exchange(clicks_, {}))
        if (GameObject* b = scene_->get(h)) click(*b);
}

// ---- Scenes ---------------------------------------------------------------

std::filesystem::path Engine::scenePath(int index) const {
    return scenesDir_ / ("scene" + std::to_string(index) + ".json");
}

void Engine::loadScene(int index) {
    if (inFrame_)
        pendingLoad_ = index;
    else
        loadNow(index);
}

void Engine::loadSceneNow(int index) {
    loadNow(index);
    if (recorder_) record({.kind = RecordedKind::Load, .index = index});
}

void Engine::loadNow(int index) {
    const std::filesystem::path path = scenePath(index);
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        throw LoadError(path.string() + ": no such scene (build index " + std::to_string(index) + ")");
    std::string text;
    try {
        text = readDataFile(path);
    } catch (const DataFileError& e) {
        throw LoadError(e.what());
    }
    loadSceneText(text, path.string(), index);
}

void Engine::loadSceneText(const std::string& text, const std::string& source, int index) {
    // Everything is checked and built aside before the running scene is touched.
    SceneLoader loader(*this, *scene_);
    loader.stage(text, source);
    scene_->clearForLoad();
    loader.commit();
    scene_->routines().rebase(gameTime_);
    gameTime_ = 0.0;
    physicsDebt_ = 0.0;
    clicks_.clear();
    // Fingers stay down across a load, but what they pressed is gone.
    for (Press& q : presses_) q.button = {};
    finishLoad(index);
    loader.create();
}

void Engine::finishLoad(int index) {
    sceneIndex_ = index;
    ++sceneLoads_;
    traceWrite("scene", [&] { return Json({{"index", index}}); });
}

void Engine::focusLost() {
    if (recorder_) record({.kind = RecordedKind::FocusLost});
    // A finger cannot stay down while the player is away.
    followScreen();
    while (!input_.touches.empty()) lift(input_.touches.front().finger);
    scene_->runFocusLost();
}

// ---- The frame ------------------------------------------------------------

void Engine::frame(double unscaledDt) {
    if (recorder_) {
        // Frames are 1/60 s in every run a recording is made of; any other is written down.
        if (unscaledDt != 1.0 / 60.0) record({.kind = RecordedKind::FrameTime, .seconds = unscaledDt});
        else record({.kind = RecordedKind::Screen});
    }
    inFrame_ = true;
    followScreen();
    // The ad service's boundary comes first. While an ad is on screen the game is
    // suspended: its frame does not run, its clocks stand still, only the ad is drawn.
    adBoundary(unscaledDt);
    if (billing_) billing_->frameBoundary([this](const std::function<void()>& result) { dispatch(result); });
    if (serviceOnScreen())
        backend_.render(*this);
    else
        gameFrame(unscaledDt);
    inFrame_ = false;
    // A scene load asked for during the frame.
    if (pendingLoad_ >= 0) {
        const int index = std::exchange(pendingLoad_, -1);
        loadNow(index);
    }
    if (recorder_) recorder_->frameDone();
}

void Engine::adBoundary(double unscaledDt) {
    // Each result is one dispatched call. A waiting ad shows once the finger is up and
    // the tap it lifted from has been answered, so no click is left over for after it.
    const bool fingerBusy = !input_.touches.empty() || !clicks_.empty();
    ads_.frameBoundary(unscaledDt, fingerBusy, [this](const std::function<void()>& result) { dispatch(result); });
    const bool held = adOnScreen();
    if (held != adHeld_) {
        audio().hold(held);
        // Leaving the game for an ad is leaving it as on focus loss: what it wrote is made safe.
        if (held) store_.checkpoint();
    }
    adHeld_ = held;
}

void Engine::gameFrame(double unscaledDt) {
    const double scaled = unscaledDt * timeScale_;
    unscaledDt_ = static_cast<float>(unscaledDt);
    unscaledTime_ += unscaledDt;
    gameTime_ += scaled;
    ++frame_;

    // The order of one frame (after the ad service's boundary, Engine::frame):
    //  1. input: a button released under the finger clicks
    processClicks();
    //     then each finger learns whether a screen the clicks may have opened or
    //     closed holds it
    for (Touch& t : input_.touches) t.onPanel = fullScreenPanelAt(t.position);
    //  2. first-frame steps of behaviours created or enabled since the last frame
    scene_->runFirstFrames();
    //  3. physics steps of 0.02 s, as many as the scaled time allows; each runs the
    //     behaviours' steps, the world step, then the contact reports
    physicsDebt_ += scaled;
    for (int steps = 0; physicsDebt_ + 1e-9 >= Physics::kStep; ++steps) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            physicsDebt_ = 0.0;
            break;
        }
        physicsDebt_ -= Physics::kStep;
        scene_->runPhysicsStep(static_cast<float>(Physics::kStep));
    }
    //  4. timed routines whose wait is over
    scene_->runRoutines();
    //  5. frame steps with the frame's game time (zero at time scale 0)
    scene_->runFrames(static_cast<float>(scaled));
    //  6. render
    backend_.render(*this);
    //  7. removals asked for during the frame
    scene_->runRemovals();
}

}  // namespace hg
