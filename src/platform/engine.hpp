#pragma once
// The engine: one scene, the services behind the platform interfaces, and the
// frame loop. Everything runs on one thread.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/ads.hpp"
#include "platform/services/billing.hpp"
#include "platform/audio/audio.hpp"
#include "platform/backend.hpp"
#include "platform/input/input.hpp"
#include "platform/base/random.hpp"
#include "platform/input/recording.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/store/store.hpp"
#include "platform/core/trace.hpp"

namespace hg {

// A scene file that cannot run: one message naming the file, the place and the bad name.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct EngineSetup {
    const Registry* registry = nullptr;
    Store* store = nullptr;
    Backend* backend = nullptr;
    AdService* ads = nullptr;
    BillingService* billing = nullptr;  // none: the game sells nothing
    std::filesystem::path scenesDir;
    std::uint64_t seed = 1;
    Trace* trace = nullptr;
    // Every input from outside the game is appended here, with its frame.
    RecordingWriter* recorder = nullptr;
};

class Engine {
public:
    explicit Engine(const EngineSetup& setup);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    const Registry& registry() const { return registry_; }
    // The game's store: every set and delete is traced, and commits when the dispatched call returns.
    Store& store() { return *tracedStore_; }
    Random& random() { return random_; }
    Mixer& mixer() { return mixer_; }
    AudioOut& audio() { return backend_.audio(); }
    AdService& ads() { return ads_; }
    // An ad on screen suspends the game: no game frames, no sound, touches reach the ad.
    bool adOnScreen() const { return adPanel().has_value(); }
    std::optional<AdPanel> adPanel() const { return ads_.panel(); }
    BillingService* billing() { return billing_; }
    // A purchase sheet on screen suspends the game as an ad does.
    std::optional<PurchaseSheet> purchaseSheet() const { return billing_ ? billing_->sheet() : std::nullopt; }
    bool serviceOnScreen() const { return adOnScreen() || purchaseSheet().has_value(); }
    Trace* trace() const { return trace_; }
    RecordingWriter* recorder() const { return recorder_; }
    const Input& input() const { return input_; }

    // Time. Game time counts scaled seconds since the scene was loaded.
    double gameTime() const { return gameTime_; }
    const double& gameTimeRef() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    // Clamped to 0 .. kMaxTimeScale; NaN counts as 0.
    void setTimeScale(float scale);
    static constexpr float kMaxTimeScale = 100.0f;
    // A frame runs at most this many physics steps; time beyond them is dropped, so
    // a huge frame or scale can never stall the game.
    static constexpr int kMaxPhysicsStepsPerFrame = 250;
    float unscaledDeltaTime() const { return unscaledDt_; }

    // Camera: the main camera of the scene (the first object with a camera part).
    GameObject* mainCamera() const;
    Vec2 screenSize() const { return backend_.screenSize(); }
    float aspect() const;
    Vec3 screenToWorld(Vec2 pixels) const;
    Vec2 worldToScreen(Vec3 world) const;

    // Scenes by build index. A load asked for during a frame happens at its end.
    void loadScene(int index);
    // From outside the game (the first scene, a script): recorded. Throws LoadError;
    // the running scene is kept on error.
    void loadSceneNow(int index);
    // A scene given as text (tests); `source` names it in messages. Throws LoadError.
    void loadSceneText(const std::string& text, const std::string& source, int index = 0);
    int sceneIndex() const { return sceneIndex_; }
    // Scenes loaded so far, a reload of the same one too.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    std::filesystem::path scenePath(int index) const;

    // Touch, in screen pixels, each finger by its id. A press on a button clicks it when
    // that finger lifts over it. A shown panel (drawn in a colour or a picture) takes the
    // touches inside it: only buttons above the top-most panel under the finger answer.
    // A finger put down again while down only moves; a move of a finger that is not down
    // puts it down without pressing; lifting one that is not down does nothing.
    // Each position is given on the screen's size at that moment: a finger down while the
    // screen changes size (a browser's canvas scale, a turn) keeps its place on the screen.
    void touchDown(Vec2 p, FingerId finger = 0);
    void touchMove(Vec2 p, FingerId finger = 0);
    void touchUp(FingerId finger = 0);
    void setAcceleration(Vec3 a);
    // Clicks a button as a finger would (a script's press: recorded); false when the
    // object has no usable button.
    bool press(GameObject& object);
    GameObject* buttonAt(Vec2 pixels) const;
    // The UI rect of an object in screen pixels: x, y of the top-left corner, w, h.
    void uiRect(const GameObject& object, float& x, float& y, float& w, float& h) const;
    // The part of the screen UI may hang from: phones taller than 18:9 keep a notch and
    // status bar at the top and a home indicator at the bottom; screens wider than the
    // reference keep only its centred column. x, y, w, h in pixels.
    void safeArea(float& x, float& y, float& w, float& h) const;
    // The portrait screen that scene data is laid out on, in pixels.
    static constexpr Vec2 kReference{720.0f, 1280.0f};

    // The player left the game: every finger is up, and behaviours hear of it.
    void focusLost();

    // One frame of `unscaledDt` seconds; while an ad is on screen, only the ad's.
    void frame(double unscaledDt);

    // Runs one call the engine dispatches; the store writes it made commit together when it returns.
    template <class F>
    void dispatch(F&& f) {
        ++dispatchDepth_;
        try {
            f();
        } catch (...) {
            --dispatchDepth_;
            if (dispatchDepth_ == 0 && storeUsed_) endDispatch();
            throw;
        }
        // A call that wrote nothing has nothing to commit and no store notice to pass on.
        if (--dispatchDepth_ == 0 && storeUsed_) endDispatch();
    }

    // Notices for the player (a store kept aside, progress only in memory), each told once.
    void notice(const std::string& message) { backend_.notice(message); }
    // `fields` builds the event's fields (a Json object); it runs only when a trace is written.
    template <class Fields>
    void traceWrite(const char* ev, const Fields& fields) const {
        if (trace_) writeTrace(ev, fields());
    }

private:
    // Where the main camera looks and how large a world unit is on the screen.
    struct View {
        Vec3 centre;
        Vec2 screenCentre;
        float pixelsPerUnit;
    };
    View view() const;
    void writeTrace(const char* ev, Json fields) const;
    void endDispatch();
    bool click(GameObject& object);
    void loadNow(int index);
    void processClicks();
    // The recorder hears an input; the screen's size first, when it changed.
    void record(RecordedEvent e);
    bool fullScreenPanelAt(Vec2 p) const;
    Touch* touchOf(FingerId finger);
    void followScreen();  // moves the fingers down onto a screen that changed size
    void lift(FingerId finger);  // the game's side of a finger lifting
    void adBoundary(double unscaledDt);
    void gameFrame(double unscaledDt);
    void finishLoad(int index);

    const Registry& registry_;
    Store& store_;
    bool storeUsed_ = false;  // written or checkpointed since the last commit
    std::unique_ptr<Store> tracedStore_;
    Backend& backend_;
    AdService& ads_;
    BillingService* billing_;
    std::filesystem::path scenesDir_;
    Trace* trace_;
    RecordingWriter* recorder_;
    Vec2 recordedScreen_{-1.0f, -1.0f};
    std::array<float, 3> recordedInsets_{-1.0f, 0.0f, 0.0f};  // told (1 or 0), top, bottom
    std::array<float, 3> insets_{};
    Random random_;
    Mixer mixer_;
    Input input_;
    std::unique_ptr<Scene> scene_;

    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double physicsDebt_ = 0.0;
    float unscaledDt_ = 0.0f;
    std::uint64_t frame_ = 0;
    float timeScale_ = 1.0f;
    int sceneIndex_ = -1;
    std::uint64_t sceneLoads_ = 0;
    int pendingLoad_ = -1;
    bool inFrame_ = false;
    bool adHeld_ = false;
    int dispatchDepth_ = 0;

    struct Press {
        FingerId finger;
        Handle button;  // under the finger when it went down
    };
    std::vector<Press> presses_;
    std::vector<Handle> clicks_;  // buttons released under their finger, clicked at the next frame
    Vec2 adTouch_;  // where the finger is on the ad's panel
    Vec2 touchScreen_;  // the screen size the fingers' positions are in
};

}  // namespace hg
