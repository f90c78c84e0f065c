#pragma once
// The SDL backend: a portrait window, the renderer, the audio device, touch,
// mouse and tilt, and the main loop that drives the engine.
#include <functional>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/backend.hpp"
#include "platform/input/device_motion.hpp"
#include "platform/input/input.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/drawing/screen_rest.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace hg {

struct WindowOptions {
    std::string title;
    bool fullscreen = false;
    // The window's size in pixels; 0 x 0 opens it at the reference shape.
    int width = 0;
    int height = 0;
    // When set: run `screenshotAfter` seconds of fixed 1/60 s frames in a hidden
    // 720 x 1280 window, write what it shows to this PNG, and exit.
    std::string screenshotPath;
    double screenshotAfter = 0;
    // Where the game's data (sounds.json, fonts/) lives; empty looks next to the program and in the source tree.
    std::string assetsDir;
};

class SdlBackend final : public Backend {
public:
    // Null with `error` set when no window can be opened. A missing audio device or
    // font leaves the game silent or without text, never stops it. The game's
    // `figures` outlive the backend.
    static std::unique_ptr<SdlBackend> open(const WindowOptions& options, const Figures& figures, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    AudioOut& audio() override { return *audio_; }
    Vec2 screenSize() const override;  // the window's drawable size, pixels
    void render(const Engine& engine) override;
    void notice(const std::string& message) override;
#ifdef __EMSCRIPTEN__
    bool safeInsets(float& top, float& bottom) const override;  // the page's own
#endif

    // The main loop, until the player quits (or the screenshot is written). Returns the exit code.
    // In a browser it hands the loop to the page and returns at once; the page runs it from
    // then on, so the engine and the backend must outlive the call.
    int run(Engine& engine);
    // Shows what the last frame drew; nothing when the frame rested (drew nothing new).
    void present();
    // Called when the player leaves the game (focus loss, hidden, the app sent back) and
    // when the loop ends, after the engine has heard of it: what must be kept is written then.
    void setAway(std::function<void()> away) { away_ = std::move(away); }
    // Frames drawn and presented, and frames that rested, since the window opened.
    const ScreenRest& rest() const { return *rest_; }
#ifdef __EMSCRIPTEN__
    static constexpr bool kLoopOutlivesRun = true;
#else
    static constexpr bool kLoopOutlivesRun = false;
#endif

private:
    SdlBackend() = default;
    // One pass of the loop: the events, then a frame unless away. False once the game ends.
    bool step(Engine& engine);
    void handle(const SDL_Event& e, Engine& engine);
    void suspend(Engine& engine);
    void resume();
    Vec2 toPixels(float windowX, float windowY) const;
    Vec2 fingerPixels(const SDL_TouchFingerEvent& f) const;  // SDL gives fingers as 0..1 of the window
    static constexpr FingerId kMouseFinger = std::numeric_limits<FingerId>::min();
    void tiltFromKeys(Engine& engine);
    bool writeScreenshot();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<sdl::Renderer> draw_;
    // A screenshot draws every frame: its picture is read back from the last one.
    std::unique_ptr<ScreenRest> rest_;
    bool drewFrame_ = false;  // the last frame was drawn, and is to be presented
    // The screen kept awake (screen_rest.hpp): SDL keeps it so from the start.
    bool awake_ = true;
    std::unique_ptr<sdl::SdlAudio> audio_;
    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<sdl::Toast> toasts_;
    std::set<std::string> told_;
    bool mouseDown_ = false;
    bool running_ = true;
    bool suspended_ = false;
    Engine* engine_ = nullptr;  // the engine the page's loop drives
    std::uint64_t scenesSeen_ = 0;  // scene loads the page has heard of
    std::function<void()> away_;
    bool motion_ = false;       // a page's device motion has arrived
    MotionConvention motionConvention_ = MotionConvention::Push;
    double last_ = 0.0;
    double owed_ = 0.0;     // wall time not yet run as frames
    bool drawing_ = true;   // the frame running is the last of its pass, the one shown
    bool shown_ = true;     // the last pass ran a frame
    double frameStart_ = 0.0;
    double shotTime_ = 0.0;
    int exitCode_ = 0;
};

}  // namespace hg
