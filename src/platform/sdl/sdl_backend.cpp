#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/base/background.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/png_writer.hpp"

namespace hg {
namespace {

constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";
constexpr double kMaxFrame = 0.1;  // a frame after a stall counts at most this much, so nothing tunnels
// The game runs in frames of 1/60 s, as `homeguard sim` does, so a run in the window
// can be recorded and played again exactly; the display's refreshes decide how many
// of them each pass runs.
constexpr double kFrame = 1.0 / 60.0;
// A refresh this close to 1/60 s is one frame: a 60 Hz display's jitter must make
// neither two frames nor none.
constexpr double kFrameJitter = 0.1 * kFrame;
constexpr int kMaxFramesAPass = 6;
constexpr float kReferenceW = 720.0f;
constexpr float kReferenceH = 1280.0f;

double wallSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// The game's data ships with it: found relative to the program, never in one machine's packages.
std::filesystem::path findAsset(const std::string& assetsDir, const char* name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (!assetsDir.empty()) candidates.emplace_back(fs::path(assetsDir) / name);
    if (const char* env = std::getenv("HOMEGUARD_ASSETS")) candidates.emplace_back(fs::path(env) / name);
    if (char* base = SDL_GetBasePath()) {
        for (const char* up : {"assets", "../assets", "../../assets", HOMEGUARD_ASSETS_FROM_BIN})
            candidates.emplace_back(fs::path(base) / up / name);
        SDL_free(base);
    }
    candidates.emplace_back(fs::path(HOMEGUARD_SOURCE_ASSETS) / name);
    for (const fs::path& p : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.lexically_normal();
    }
    return {};
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(const WindowOptions& options, const Figures& figures, std::string& error) {
    const bool screenshot = !options.screenshotPath.empty();
    // Reading and checking the sounds needs no window: it is done while SDL makes one
    // and its renderer, which take far longer.
    std::future<sdl::SoundBank> bank;
    if (!screenshot) {
        const std::filesystem::path sounds = findAsset(options.assetsDir, "sounds.json");
        if (!sounds.empty()) bank = std::async(kBackground, [sounds] { return sdl::SoundBank::load(sounds.string()); });
    }
    // A screenshot needs no display: without one, draw offscreen.
    if (screenshot && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Touches arrive as finger events; the mouse copies SDL would make of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->options_ = options;

    // Portrait at the reference shape, as large as 90 % of the desktop's usable height allows.
    int w = static_cast<int>(kReferenceW);
    int h = static_cast<int>(kReferenceH);
    SDL_Rect usable;
    if (options.width > 0 && options.height > 0) {
        w = options.width;
        h = options.height;
    } else if (!screenshot && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        const float usableW = static_cast<float>(usable.w);
        h = static_cast<int>(static_cast<float>(usable.h) * 0.9f);
        w = static_cast<int>(std::lround(static_cast<float>(h) * kReferenceW / kReferenceH));
        if (static_cast<float>(w) > usableW * 0.9f) {
            w = static_cast<int>(usableW * 0.9f);
            h = static_cast<int>(std::lround(static_cast<float>(w) * kReferenceH / kReferenceW));
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !screenshot) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (screenshot) flags |= SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
    // Drawing in 2D needs no depth buffer, and the browser clears the canvas's every frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, 180, 320);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | (screenshot ? 0 : SDL_RENDERER_PRESENTVSYNC));
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    b->vsync_ = SDL_GetRendererInfo(b->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);

    std::string fontError;
    const std::filesystem::path font = findAsset(options.assetsDir, kFont);
    b->draw_ = std::make_unique<sdl::Renderer>(b->renderer_, figures, font.empty() ? kFont : font.string(), fontError);
    b->rest_ = std::make_unique<ScreenRest>(figures);
    if (!fontError.empty()) b->notice(fontError);

    // Sound: a screenshot is silent; elsewhere a missing device or bank only costs the sound.
    b->audio_ = std::make_unique<sdl::SdlAudio>();
    if (bank.valid()) {
        try {
            std::string audioError;
            b->audio_ = std::make_unique<sdl::SdlAudio>(bank.get(), audioError);
            if (!audioError.empty()) std::cerr << "homeguard: " << audioError << ": playing silently\n";
        } catch (const sdl::SoundDataError& e) {
            b->notice(e.what());
        }
    } else if (!screenshot) {
        b->notice("sounds.json was not found: the game plays silently");
    }

    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors() && !b->accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) b->accelerometer_ = SDL_SensorOpen(i);
    }
    return b;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    draw_.reset();
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

Vec2 SdlBackend::screenSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::render(const Engine& engine) {
    audio_->update();
    if (!drawing_) return;  // a later frame of the same pass draws
    const double now = wallSeconds();
    std::erase_if(toasts_, [&](const sdl::Toast& t) { return now - t.shownAt > 5.0; });
    // Notices fade on the wall clock while one shows.
    std::uint64_t overlays = toasts_.size();
    if (!toasts_.empty()) overlays ^= std::hash<double>{}(now);
    drewFrame_ = !options_.screenshotPath.empty() || rest_->needsDrawing(engine, overlays);
    if (rest_->keepAwake() != awake_) {
        awake_ = rest_->keepAwake();
#ifdef __EMSCRIPTEN__
        EM_ASM({ if (Module.keepAwake) Module.keepAwake($0); }, awake_ ? 1 : 0);
#else
        if (awake_)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
#endif
    }
    if (!drewFrame_) return;
    if (const std::optional<AdPanel> ad = engine.adPanel())
        draw_->drawAdPanel(*ad, screenSize());
    else
        draw_->draw(engine);
    if (const std::optional<PurchaseSheet> sheet = engine.purchaseSheet(); sheet && !engine.adOnScreen())
        draw_->drawPurchaseSheet(*sheet, screenSize());
    draw_->drawToasts(toasts_, now, screenSize());
}

void SdlBackend::notice(const std::string& message) {
    if (!told_.insert(message).second) return;
    std::cerr << "homeguard: " << message << '\n';
    toasts_.push_back({message, wallSeconds()});
}

#ifdef __EMSCRIPTEN__
bool SdlBackend::safeInsets(float& top, float& bottom) const {
    top = static_cast<float>(EM_ASM_DOUBLE(return Module.safeInsets()[0]));
    bottom = static_cast<float>(EM_ASM_DOUBLE(return Module.safeInsets()[1]));
    return true;
}
#endif

Vec2 SdlBackend::toPixels(float windowX, float windowY) const {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Vec2 s = screenSize();
    // On the recording's grid: a run's recording stays a few bytes an input.
    return {onTouchGrid(windowX * s.x / static_cast<float>(std::max(1, ww))),
            onTouchGrid(windowY * s.y / static_cast<float>(std::max(1, wh)))};
}

Vec2 SdlBackend::fingerPixels(const SDL_TouchFingerEvent& f) const {
    const Vec2 s = screenSize();
    return {onTouchGrid(f.x * s.x), onTouchGrid(f.y * s.y)};
}

void SdlBackend::suspend(Engine& engine) {
    if (suspended_) return;
    suspended_ = true;
    engine.focusLost();
    mouseDown_ = false;
    audio_->pause(true);
    if (away_) away_();
    engine.store().checkpoint();
#ifdef __EMSCRIPTEN__
    EM_ASM(if (Module.saveFiles) Module.saveFiles(););
#endif
}

void SdlBackend::resume() {
    if (!suspended_) return;
    suspended_ = false;
    audio_->pause(false);
}

void SdlBackend::handle(const SDL_Event& e, Engine& engine) {
    const bool screenshot = !options_.screenshotPath.empty();
    switch (e.type) {
        case SDL_QUIT: running_ = false; break;
        case SDL_APP_TERMINATING: running_ = false; break;
        case SDL_KEYDOWN:
#ifndef __EMSCRIPTEN__
            // A page cannot close itself: there it would only freeze the last frame.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) running_ = false;
#endif
            if (e.key.keysym.sym == SDLK_F11) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        // The mouse is one more finger, of an id no touch screen gives.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            engine.touchDown(toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), kMouseFinger);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            engine.touchMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), kMouseFinger);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            engine.touchUp(kMouseFinger);
            break;
        case SDL_FINGERDOWN: engine.touchDown(fingerPixels(e.tfinger), e.tfinger.fingerId); break;
        case SDL_FINGERMOTION: engine.touchMove(fingerPixels(e.tfinger), e.tfinger.fingerId); break;
        case SDL_FINGERUP: engine.touchUp(e.tfinger.fingerId); break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL reports the push that holds the device up; the game reads gravity's pull, in g.
                const float g = SDL_STANDARD_GRAVITY;
                engine.setAcceleration({onTiltGrid(-e.sensor.data[0] / g), onTiltGrid(-e.sensor.data[1] / g),
                                        onTiltGrid(-e.sensor.data[2] / g)});
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: suspend(engine); break;
        case SDL_APP_DIDENTERFOREGROUND: resume(); break;
        // What the window showed is gone: the next frame is drawn even on a screen at rest.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: rest_->wake(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) rest_->wake();
            if (screenshot) break;  // a hidden window never has focus
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: suspend(engine); break;
                // Shown again counts as back: the offscreen driver shows, hides and shows a new
                // window and never gives it focus.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    rest_->wake();
                    resume();
                    break;
                // Away, no frames run: a window closed over this one, or a resize, would
                // leave a stale picture. The scene is drawn again as it stands, still paused.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (suspended_) {
                        render(engine);
                        present();
                    }
                    break;
                default: break;
            }
            break;
        default: break;
    }
}

// Without an accelerometer the arrow keys tilt the device by 30 degrees.
void SdlBackend::tiltFromKeys(Engine& engine) {
    if (accelerometer_ || motion_) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const float tilt = 0.5f;
    const float x = (keys[SDL_SCANCODE_RIGHT] ? tilt : 0.0f) - (keys[SDL_SCANCODE_LEFT] ? tilt : 0.0f);
    const float y = (keys[SDL_SCANCODE_UP] ? tilt : 0.0f) - (keys[SDL_SCANCODE_DOWN] ? tilt : 0.0f);
    engine.setAcceleration({x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))});
}

bool SdlBackend::writeScreenshot() {
    const Vec2 s = screenSize();
    const int w = static_cast<int>(s.x);
    const int h = static_cast<int>(s.y);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        std::cerr << "homeguard: cannot read the picture back: " << SDL_GetError() << '\n';
        return false;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window shows no transparency
    std::string error;
    if (!sdl::writePng(options_.screenshotPath, w, h, pixels.data(), error)) {
        std::cerr << "homeguard: " << error << '\n';
        return false;
    }
    return true;
}

void SdlBackend::present() {
    if (drewFrame_) SDL_RenderPresent(renderer_);
    // The sounds are made once the first frame is on the screen: made sooner, they
    // would hold it up by taking the cores and the memory the window's start needs.
    audio_->startMaking();
}

bool SdlBackend::step(Engine& engine) {
    const bool screenshot = !options_.screenshotPath.empty();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine);
    if (!running_) return false;
    if (suspended_) {
        last_ = wallSeconds();
        return true;
    }
    tiltFromKeys(engine);
    frameStart_ = wallSeconds();
    // Screenshots run one frame a pass, so the same run gives the same picture.
    owed_ += screenshot ? kFrame : std::clamp(frameStart_ - last_, 0.0, kMaxFrame);
    last_ = frameStart_;
    if (std::abs(owed_ - kFrame) < kFrameJitter) owed_ = kFrame;
    int frames = 0;
    while (owed_ + 1e-9 >= kFrame && frames < kMaxFramesAPass) {
        owed_ -= kFrame;
        ++frames;
    }
    if (frames == kMaxFramesAPass) owed_ = 0.0;
    // A faster display than 60 Hz has refreshes with no frame: the last picture stays.
    shown_ = frames > 0;
    if (frames == 0) return true;
    for (int i = 0; i < frames; ++i) {
        drawing_ = i == frames - 1;
        engine.frame(kFrame);
    }
    drawing_ = true;
#ifdef __EMSCRIPTEN__
    // The page judges its canvas scale by the frames of play: a scene's first frames
    // make its textures and texts, and tell nothing of how the device plays.
    if (engine.sceneLoads() != scenesSeen_) {
        scenesSeen_ = engine.sceneLoads();
        EM_ASM(if (Module.sceneLoaded) Module.sceneLoaded(););
    }
#endif
    if (screenshot) {
        shotTime_ += kFrame;
        if (shotTime_ + 1e-9 >= options_.screenshotAfter) {
            exitCode_ = writeScreenshot() ? 0 : 1;
            return false;
        }
    }
    present();
    return true;
}

#ifdef __EMSCRIPTEN__
// A page must never block: the browser calls one step a frame, after main has
// returned (see kLoopOutlivesRun). A hidden page gets no frames,
// so hiding it suspends and saves at once, from inside the browser's event.
int SdlBackend::run(Engine& engine) {
    engine_ = &engine;
    last_ = wallSeconds();
    owed_ = kFrame;  // the first frame is due at once
    if (!EM_ASM_INT(return Module.progressKept ? 1 : 0))
        notice("this browser keeps no progress: it lasts for this visit only");
    // Browsers disagree on the sign of their motion readings (see device_motion.hpp);
    // the page says which one this is. A reading without gravity is no tilt.
    motionConvention_ = EM_ASM_INT(return Module.motionPulls() ? 1 : 0) ? MotionConvention::Pull
                                                                        : MotionConvention::Push;
    const auto onMotion = [](int, const EmscriptenDeviceMotionEvent* m, void* self) {
        if (!(m->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
        auto* b = static_cast<SdlBackend*>(self);
        const Vec3 reading{static_cast<float>(m->accelerationIncludingGravityX),
                           static_cast<float>(m->accelerationIncludingGravityY),
                           static_cast<float>(m->accelerationIncludingGravityZ)};
        const int screenAngle = EM_ASM_INT(return Module.screenAngle());
        if (const std::optional<Vec3> tilt = tiltFromMotion(reading, b->motionConvention_, screenAngle)) {
            b->motion_ = true;
            b->engine_->setAcceleration({onTiltGrid(tilt->x), onTiltGrid(tilt->y), onTiltGrid(tilt->z)});
        }
        return EM_FALSE;
    };
    emscripten_set_devicemotion_callback(this, 0, +onMotion);
    SDL_AddEventWatch(
        [](void* self, SDL_Event* e) {
            auto* b = static_cast<SdlBackend*>(self);
            if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN) b->suspend(*b->engine_);
            return 0;
        },
        this);
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* b = static_cast<SdlBackend*>(self);
            try {
                if (!b->step(*b->engine_)) emscripten_cancel_main_loop();
            } catch (const std::exception& e) {
                std::cerr << "homeguard: " << e.what() << '\n';
                emscripten_cancel_main_loop();
            }
        },
        this, 0, 0);
    return 0;
}
#else
int SdlBackend::run(Engine& engine) {
    const bool screenshot = !options_.screenshotPath.empty();
    last_ = wallSeconds();
    owed_ = kFrame;  // the first frame is due at once
    running_ = true;
    while (true) {
        SDL_Event e;
        // Away from the game (no focus, minimised): no frames and no steps, only waiting for events.
        if (suspended_ && SDL_WaitEvent(&e)) handle(e, engine);
        if (!step(engine)) break;
        if (screenshot || suspended_) continue;
        if (!shown_) {
            // A refresh came before the next frame was due (no present waits for the
            // display then): wait for it rather than spin.
            SDL_Delay(static_cast<Uint32>(std::max(1.0, (kFrame - owed_) * 1000.0)));
            continue;
        }
        const double spent = wallSeconds() - frameStart_;
        if (!drewFrame_) {
            // At rest nothing was presented, so vsync holds nothing: wait out the frame for
            // events, and go on to the next frame at once on one that may change the screen
            // (a mouse moving with no button down changes nothing).
            for (double left = kFrame - spent; left > 0.0; left = kFrame - (wallSeconds() - frameStart_)) {
                if (!SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(left * 1000.0)))) break;
                handle(e, engine);
                if (e.type != SDL_MOUSEMOTION || mouseDown_) break;
            }
        } else if (!vsync_ && spent < kFrame) {
            // Without vsync, hold the loop near 60 frames a second rather than spin.
            SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
        }
    }
    if (away_) away_();
    engine.store().checkpoint();
    return exitCode_;
}
#endif

}  // namespace hg
