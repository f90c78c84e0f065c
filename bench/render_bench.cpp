// The renderer drawing a busy game frame offscreen: 300 enemies of every kind
// (some biting, some dying), 100 bullets, blood, coins, the home, the barrier,
// the gun and the HUD. Reports microseconds per frame drawn and presented (the
// engine's own step is left out), on the GPU
// renderer SDL picks (Arg 0) and on SDL's software renderer (Arg 1), the stand-in
// for a cheap phone.
//
// Render/BareFloor is the floor it is measured against: a bare SDL program drawing
// the same frame from images made before it starts (the ground, each sprite's
// figure, the HUD's icons and texts), one copy each, with no engine and no caches.
// It shows the frame the game shows after its first second: the sprites that still
// show (the dying have faded out by then), each kind in the four looks the game
// varies it by and in its attack, the icons, and each text at the game's size with
// its shadow, in one image. A grounded figure's image holds its shadow, as the
// frame shows one under each. Each image is copied only where its drawing reaches,
// as the game copies its own: a clear margin copied blends nothing, and copying one
// would only slow the floor. Its panels stay plain filled rects, without the
// buttons' rounded corners and feet, which flatters the floor a little.
// Render/FrameOverFloor draws the two in turn on the software renderer, a frame
// each, in two windows, and reports the ratio of their times. (Two GL windows in
// turn would time the switches between their contexts.)
//
// Where the video driver has GL (the offscreen one has EGL), SDL shows a software
// renderer's frame through a GL texture: each present uploads the frame and draws
// it with the GL driver, on llvmpipe's threads here, one for each core the process
// may use, and waits for them. Both sides pay that alike; it is why a frame's real
// time runs past its CPU time when more than one core is allowed. Setting
// SDL_FRAMEBUFFER_ACCELERATION=0 presents the surface itself and leaves only the
// drawing to compare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/presentation/figures.hpp"
#include "platform/drawing/screen_rest.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/sdl/canvas_sdl.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/png_writer.hpp"

namespace {

constexpr int kW = 720;
constexpr int kH = 1280;

const char* const kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 6.5, "background": "#23301f"}},
  {"name": "Home", "position": [0, -5.3, 0], "sprite": {"shape": "home", "color": "#e8dcc0", "size": [3.2, 2.0], "layer": 1}},
  {"name": "Barrier", "position": [0, -3.6, 0], "sprite": {"shape": "barrier", "color": "#8a5a32", "size": [7.3, 0.55], "layer": 2},
   "animator": {"shows": {"ShakeBarrier": "crack"}}},
  {"name": "Gun", "position": [0.5, -2.6, 0], "sprite": {"shape": "gun", "color": "#2f7fd8", "size": [0.9, 0.9], "layer": 5},
   "animator": {}},
  {"name": "TopBar", "ui": {"anchor": [0.5, 0], "position": [0, 60], "size": [720, 120], "color": [0, 0, 0, 0.45], "order": 1}},
  {"name": "Score", "ui": {"anchor": [0, 0], "position": [150, 60], "size": [260, 80], "text": "0", "fontSize": 44, "order": 2}},
  {"name": "Crystals", "ui": {"anchor": [1, 0], "position": [-150, 60], "size": [200, 80], "text": "12", "fontSize": 44, "order": 2}},
  {"name": "CrystalIcon", "ui": {"anchor": [1, 0], "position": [-250, 60], "size": [60, 60], "image": true, "picture": "crystal", "order": 2}},
  {"name": "Pause", "ui": {"anchor": [1, 0], "position": [-60, 170], "size": [80, 80], "image": true, "picture": "pause", "button": true, "order": 2}},
  {"name": "HealthBack", "ui": {"anchor": [0.5, 1], "position": [0, -40], "size": [600, 28], "color": [0, 0, 0, 0.6], "image": true, "order": 2}},
  {"name": "Health", "ui": {"anchor": [0.5, 1], "position": [0, -40], "size": [596, 24], "color": "#e04040", "image": true, "fillAmount": 0.65, "order": 3}},
  {"name": "BossBar", "ui": {"anchor": [0.5, 0], "position": [0, 150], "size": [500, 20], "color": "#b050e0", "image": true, "fillAmount": 0.4, "order": 3}},
  {"name": "Buy0", "ui": {"anchor": [0, 1], "position": [70, -130], "size": [120, 100], "color": "#3a8fd8", "button": true, "text": "Barrier 200", "fontSize": 24, "order": 4}},
  {"name": "Buy1", "ui": {"anchor": [0, 1], "position": [200, -130], "size": [120, 100], "color": "#3a8fd8", "button": true, "text": "Missile 300", "fontSize": 24, "order": 4}},
  {"name": "Buy2", "ui": {"anchor": [0, 1], "position": [330, -130], "size": [120, 100], "color": "#3a8fd8", "button": true, "interactable": false, "text": "Poison 400", "fontSize": 24, "order": 4}},
  {"name": "Buy3", "ui": {"anchor": [0, 1], "position": [460, -130], "size": [120, 100], "color": "#3a8fd8", "button": true, "text": "Cliner 500", "fontSize": 24, "order": 4}},
  {"name": "Buy4", "ui": {"anchor": [0, 1], "position": [590, -130], "size": [120, 100], "color": "#9a50d8", "button": true, "text": "Laser 5", "fontSize": 24, "order": 4}},
  {"name": "TowerBarL", "ui": {"anchor": [0, 0.5], "position": [30, 0], "size": [16, 300], "color": "#50d0a0", "image": true, "fillAmount": 0.7, "fillVertical": true, "order": 3}},
  {"name": "TowerBarR", "ui": {"anchor": [1, 0.5], "position": [-30, 0], "size": [16, 300], "color": "#50d0a0", "image": true, "fillAmount": 0.3, "fillVertical": true, "order": 3}}
]})";

hg::GameObject& sprite(hg::Scene& scene, const char* shape, hg::Color color, hg::Vec2 size, int layer, hg::Vec2 at) {
    hg::GameObject& o = scene.createObject(shape);
    o.setPosition({at.x, at.y, 0.0f});
    o.sprite.emplace();
    o.sprite->shape = shape;
    o.sprite->color = color;
    o.sprite->size = size;
    o.sprite->layer = layer;
    return o;
}

// SDL started for offscreen windows, with text.
struct Sdl {
    Sdl() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = SDL_Init(SDL_INIT_VIDEO) == 0 && TTF_Init() == 0;
    }
    ~Sdl() {
        TTF_Quit();
        SDL_Quit();
    }
    Sdl(const Sdl&) = delete;
    Sdl& operator=(const Sdl&) = delete;
    bool ok;
};

// A hidden window and a renderer: the GPU one SDL picks, or the software one.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit Window(bool software) {
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

const char* const kFont = HOMEGUARD_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf";
constexpr int kWarmUp = 60;  // frames of play before the frames timed

// Which of the four looks the renderer gives an object of a crowd's kind (its seed, quantised).
int lookOf(hg::Handle h) {
    const std::uint32_t x = (h.index * 2654435761u) ^ (h.generation * 40503u);
    return static_cast<int>(static_cast<float>(x % 10007u) / 10007.0f * 4.0f) % 4;
}

// The busy frame's scene, in an engine of its own.
struct Busy {
    hg::Registry registry;
    hg::MemoryStore store;
    hg::HeadlessBackend backend{{static_cast<float>(kW), static_cast<float>(kH)}};
    hg::HouseAds ads;
    hg::Engine engine{{.registry = &registry, .store = &store, .backend = &backend, .ads = &ads}};
    Busy();
};

Busy::Busy() {
    engine.loadSceneText(kScene, "render_bench");
    hg::Scene& scene = engine.scene();

    const char* kinds[] = {"zombie", "zombie", "zombie", "armored", "fast", "bomber", "shooter"};
    const hg::Color colors[] = {{0.29f, 0.44f, 0.69f, 1}, {0.48f, 0.25f, 0.25f, 1}, {0.63f, 0.19f, 0.19f, 1},
                                {0.42f, 0.35f, 0.19f, 1}, {0.25f, 0.48f, 0.31f, 1}};
    for (int i = 0; i < 300; ++i) {
        const hg::Vec2 at{-3.3f + 0.37f * static_cast<float>(i % 18), -3.0f + 0.55f * static_cast<float>(i / 18)};
        hg::GameObject& z = sprite(scene, i % 50 == 0 ? "boss_second" : kinds[i % 7], colors[i % 5], {0.85f, 0.85f}, 3, at);
        z.animator.emplace();
        z.animator->shows = {{"StartTakeDamage", {hg::Show::Attack}}, {"StartDeath", {hg::Show::Death}}};
        if (i % 5 == 0) z.setAnimTrigger("StartTakeDamage");
        if (i % 11 == 0) z.setAnimTrigger("StartDeath");
    }
    for (int i = 0; i < 100; ++i)
        sprite(scene, "bullet", {1.0f, 0.82f, 0.25f, 1}, {0.18f, 0.4f}, 4,
               {-3.0f + 0.6f * static_cast<float>(i % 10), -2.0f + 0.9f * static_cast<float>(i / 10)});
    for (int i = 0; i < 30; ++i)
        sprite(scene, "blood", {0.48f, 0.04f, 0.04f, 1}, {0.8f, 0.8f}, 0,
               {-3.0f + 0.21f * static_cast<float>(i), 1.0f + static_cast<float>(i % 4)});
    for (int i = 0; i < 10; ++i)
        sprite(scene, "coin", {1.0f, 0.82f, 0.25f, 1}, {0.4f, 0.4f}, 6, {-2.0f + 0.4f * static_cast<float>(i), 0.5f});
    scene.find("Barrier")->setAnimBool("ShakeBarrier", true);
}

void frameCounters(benchmark::State& state, SDL_Renderer* renderer) {
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
}

// The game's renderer drawing the busy frame.
class GameFrames {
public:
    explicit GameFrames(SDL_Renderer* renderer) : renderer_(renderer), draw_(renderer, figures(), kFont, fontError_) {
        // A second of play first, as a running game has: the walkers' poses are drawn and kept.
        for (int i = 0; i < kWarmUp; ++i) {
            step();
            draw();
        }
    }
    // The game's own step is not the renderer's: the floor has none.
    void step() {
        // The score changes now and then, as kills come in: its text is made again.
        if (++frame_ % 10 == 0) score_->ui->text = std::to_string(frame_ * 5);
        busy_.engine.frame(1.0 / 60.0);
    }
    void draw() {
        draw_.draw(busy_.engine);
        SDL_RenderPresent(renderer_);
    }
    std::size_t triangles() const { return draw_.trianglesDrawn(); }
    std::size_t targetSwitches() const { return draw_.spriteBakes() + draw_.keptBakes(); }

private:
    static const hg::Figures& figures() {
        static const hg::Figures all = [] {
            hg::Figures f;
            hg::game::registerFigures(f);
            return f;
        }();
        return all;
    }
    SDL_Renderer* renderer_;
    std::string fontError_;
    hg::sdl::Renderer draw_;
    Busy busy_;
    hg::GameObject* score_ = busy_.engine.scene().find("Score");
    long frame_ = 0;
};

void renderFrame(benchmark::State& state) {
    Sdl sdl;
    Window w(state.range(0) == 1);
    if (!sdl.ok || !w.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    GameFrames game(w.renderer);
    const std::size_t trianglesBefore = game.triangles();
    const std::size_t switchesBefore = game.targetSwitches();
    for (auto _ : state) {
        state.PauseTiming();
        game.step();
        state.ResumeTiming();
        game.draw();
    }
    frameCounters(state, w.renderer);
    const double frames = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(game.triangles() - trianglesBefore) / frames;
    state.counters["target_switches"] = static_cast<double>(game.targetSwitches() - switchesBefore) / frames;
}

// One image a sprite, made before the floor starts: the figure as the game draws it, standing.
struct Baked {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
};

SDL_Texture* target(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, hg::sdl::nativeFormat(r), SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, t);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    return t;
}

// The bare floor drawing the same frame.
class FloorFrames {
public:
    explicit FloorFrames(SDL_Renderer* r) : r_(r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        hg::Engine& engine = busy_.engine;
        for (int i = 0; i < kWarmUp; ++i) engine.frame(1.0 / 60.0);
        hg::Figures figures;
        hg::game::registerFigures(figures);

        // The ground: the background colour and its soft patches, full screen.
        ground_ = target(r, kW, kH);
        SDL_Texture* ground = ground_;
        owned_.push_back(ground);
        SDL_SetTextureBlendMode(ground, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0x23, 0x30, 0x1f, 255);
        SDL_RenderClear(r);
        hg::Canvas canvas;
        std::vector<SDL_Vertex> scratch;
        for (int i = 0; i < 12; ++i)
            canvas.ellipse({static_cast<float>(i % 3) * 300.0f, static_cast<float>(i / 3) * 340.0f}, {160.0f, 120.0f}, {0.2f, 0.25f, 0.18f, 0.22f});
        hg::sdl::drawCanvas(r, canvas, scratch);

        // Every sprite's figure, once per shape, colour, size and look, on one sheet, in the
        // order the frame stacks them.
        SDL_Texture* sheet = target(r, 2048, 2048);
        owned_.push_back(sheet);
        // An image: where it lies on the sheet (or its own texture), and the part of it the
        // drawing reaches, which is all a copy needs: the rest is clear.
        struct Cell {
            SDL_Texture* texture;
            SDL_Rect area;
            SDL_Rect drawn;
        };
        std::map<std::tuple<std::string, std::uint32_t, int, int, int, bool>, Cell> cells;
        int x = 0, y = 0, shelf = 0;
        const hg::Scene& scene = engine.scene();
        std::vector<hg::Handle> stacked;
        for (hg::Handle h : scene.objects())
            if (const hg::GameObject* o = scene.get(h); o && o->sprite) stacked.push_back(h);
        std::stable_sort(stacked.begin(), stacked.end(),
                         [&](hg::Handle a, hg::Handle b) { return scene.get(a)->sprite->layer < scene.get(b)->sprite->layer; });
        for (hg::Handle h : stacked) {
            const hg::GameObject* o = scene.get(h);
            const hg::Figure* f = figures.find(o->sprite->shape);
            hg::Look look;
            hg::Pose pose;
            if (o->animator) hg::animate(*o->animator, hg::Clock::Game, engine.gameTime(), o->sprite->size, look, pose);
            if (o->sprite->color.a * pose.alpha * 255.0f < 0.5f) continue;  // faded out: not in the frame
            const bool crowd = f && f->traits.cached;
            const int variant = crowd ? lookOf(h) : 0;
            const bool attacking = crowd && look.attack >= 0.0f;
            const hg::Vec2 c = engine.worldToScreen(o->position());
            const hg::Vec2 far = engine.worldToScreen(o->position() + hg::Vec3{o->sprite->size.x, o->sprite->size.y, 0});
            const int pw = static_cast<int>(std::lround(std::abs(far.x - c.x) * 1.24f));
            const int ph = static_cast<int>(std::lround(std::abs(far.y - c.y) * 1.24f));
            const hg::Color col = o->sprite->color;
            const std::uint32_t rgb = (static_cast<std::uint32_t>(col.r * 255) << 16) | (static_cast<std::uint32_t>(col.g * 255) << 8) |
                                      static_cast<std::uint32_t>(col.b * 255);
            const auto key = std::make_tuple(o->sprite->shape, rgb, pw, ph, variant, attacking);
            auto cell = cells.find(key);
            if (cell == cells.end()) {
                SDL_Texture* texture = sheet;
                SDL_Rect area{};
                if (pw > 320 || ph > 320) {
                    texture = target(r, pw, ph);  // large figures (home, barrier) get an image of their own
                    owned_.push_back(texture);
                    area = {0, 0, pw, ph};
                } else {
                    if (x + pw > 2048) {
                        x = 0;
                        y += shelf + 2;
                        shelf = 0;
                    }
                    area = {x, y, pw, ph};
                    x += pw + 2;
                    shelf = std::max(shelf, ph);
                    SDL_SetRenderTarget(r, sheet);
                }
                look.aspect = static_cast<float>(pw) / static_cast<float>(ph);
                look.seed = (static_cast<float>(variant) + 0.5f) / 4.0f;
                canvas.setTransform({{static_cast<float>(pw) / 1.24f, 0}, {0, -static_cast<float>(ph) / 1.24f},
                                     {static_cast<float>(area.x) + static_cast<float>(pw) * 0.5f, static_cast<float>(area.y) + static_cast<float>(ph) * 0.5f}});
                if (f && f->traits.shadow) hg::drawShadow(canvas, false);
                if (f) f->draw(canvas, col, look);
                if (f && f->traits.moving) f->traits.moving(canvas, col, look);  // the home's smoke, standing still
                const SDL_Rect drawn = hg::sdl::reachOf(canvas, area);
                hg::sdl::drawCanvas(r, canvas, scratch);
                cell = cells.emplace(key, Cell{texture, area, drawn}).first;
            }
            const auto [texture, area, drawn] = cell->second;
            world_.push_back({texture, drawn,
                              {std::round(c.x - static_cast<float>(pw) * 0.5f) + static_cast<float>(drawn.x - area.x),
                               std::round(c.y - static_cast<float>(ph) * 0.5f) + static_cast<float>(drawn.y - area.y),
                               static_cast<float>(drawn.w), static_cast<float>(drawn.h)}});
        }

        // The HUD: panels and bars as filled rects, icons and texts as images.
        for (hg::Handle h : scene.objects()) {
            const hg::GameObject* o = scene.get(h);
            if (!o || !o->ui) continue;
            const hg::UiPart& ui = *o->ui;
            float px, py, pw, ph;
            engine.uiRect(*o, px, py, pw, ph);
            const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            Panel p{{px, py + (ui.fillVertical ? ph * (1.0f - ui.fillAmount) : 0.0f), pw * (ui.fillVertical ? 1.0f : ui.fillAmount),
                     ph * (ui.fillVertical ? ui.fillAmount : 1.0f)},
                    {byte(ui.color.r), byte(ui.color.g), byte(ui.color.b), ui.picture.empty() ? byte(ui.color.a) : Uint8{0}}};
            if (const hg::Figure* picture = ui.picture.empty() ? nullptr : figures.find(ui.picture)) {
                const int side = static_cast<int>(std::min(pw, ph)) + 4;
                p.icon = target(r, side, side);
                owned_.push_back(p.icon);
                canvas.setTransform({{std::min(pw, ph), 0}, {0, -std::min(pw, ph)}, {static_cast<float>(side) * 0.5f, static_cast<float>(side) * 0.5f}});
                picture->draw(canvas, {1, 1, 1, 1}, hg::Look{});
                hg::sdl::drawCanvas(r, canvas, scratch);
                p.iconRect = {std::round(px + pw * 0.5f) - static_cast<float>(side / 2), std::round(py + ph * 0.5f) - static_cast<float>(side / 2),
                              static_cast<float>(side), static_cast<float>(side)};
            }
            if (ui.text) {
                // At the game's size, wrapped where the rect is too narrow, over its shadow.
                const int size = static_cast<int>(std::lround(ui.fontSize));
                TTF_Font*& font = fonts_[size];
                if (!font) font = TTF_OpenFont(kFont, size);
                if (!font) continue;
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, ui.text->c_str(), {255, 255, 255, 255});
                if (s && static_cast<float>(s->w) > pw) {
                    SDL_FreeSurface(s);
                    s = TTF_RenderUTF8_Blended_Wrapped(font, ui.text->c_str(), {255, 255, 255, 255}, static_cast<Uint32>(pw));
                }
                if (!s) continue;
                const int shadow = std::max(1, static_cast<int>(static_cast<float>(size) * 0.06f));
                SDL_Surface* both = SDL_CreateRGBSurfaceWithFormat(0, s->w + shadow, s->h + shadow, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_Rect at{shadow, shadow, s->w, s->h};
                SDL_SetSurfaceColorMod(s, 0, 0, 0);
                SDL_SetSurfaceAlphaMod(s, 110);
                SDL_BlitSurface(s, nullptr, both, &at);
                SDL_SetSurfaceColorMod(s, 255, 255, 255);
                SDL_SetSurfaceAlphaMod(s, 255);
                at = {0, 0, s->w, s->h};
                SDL_BlitSurface(s, nullptr, both, &at);
                p.text = SDL_CreateTextureFromSurface(r, both);
                owned_.push_back(p.text);
                p.textRect = {std::floor(px + (pw - static_cast<float>(s->w)) * 0.5f), std::floor(py + (ph - static_cast<float>(s->h)) * 0.5f),
                              static_cast<float>(both->w), static_cast<float>(both->h)};
                SDL_FreeSurface(both);
                SDL_FreeSurface(s);
            }
            hud_.push_back(p);
        }
        SDL_SetRenderTarget(r, nullptr);
    }
    ~FloorFrames() {
        for (auto& [size, font] : fonts_)
            if (font) TTF_CloseFont(font);
        for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    }
    FloorFrames(const FloorFrames&) = delete;
    FloorFrames& operator=(const FloorFrames&) = delete;
    void draw() {
        SDL_RenderCopy(r_, ground_, nullptr, nullptr);
        for (const Placed& p : world_) SDL_RenderCopyF(r_, p.texture, &p.src, &p.dst);
        for (const Panel& p : hud_) {
            if (p.color.a > 0) {
                SDL_SetRenderDrawColor(r_, p.color.r, p.color.g, p.color.b, p.color.a);
                SDL_RenderFillRectF(r_, &p.rect);
            }
            if (p.icon) SDL_RenderCopyF(r_, p.icon, nullptr, &p.iconRect);
            if (p.text) SDL_RenderCopyF(r_, p.text, nullptr, &p.textRect);
        }
        SDL_RenderPresent(r_);
    }

private:
        struct Placed {
            SDL_Texture* texture;
            SDL_Rect src;
            SDL_FRect dst;
        };
        struct Panel {
            SDL_FRect rect;
            SDL_Color color;
            SDL_Texture* icon = nullptr;
            SDL_FRect iconRect{};
            SDL_Texture* text = nullptr;
            SDL_FRect textRect{};
        };
    SDL_Renderer* r_;
    Busy busy_;
    std::vector<SDL_Texture*> owned_;
    SDL_Texture* ground_ = nullptr;
    std::vector<Placed> world_;
    std::vector<Panel> hud_;
    std::map<int, TTF_Font*> fonts_;
};

void bareFloor(benchmark::State& state) {
    Sdl sdl;
    Window w(state.range(0) == 1);
    if (!sdl.ok || !w.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    FloorFrames floor(w.renderer);
    for (auto _ : state) floor.draw();
    frameCounters(state, w.renderer);
}

// Both in turn, a frame each, so that a shared machine's load falls on both alike:
// the ratio is the game's drawing time over the floor's.
void frameOverFloor(benchmark::State& state) {
    Sdl sdl;
    Window gameWindow(state.range(0) == 1);
    Window floorWindow(state.range(0) == 1);
    if (!sdl.ok || !gameWindow.renderer || !floorWindow.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    GameFrames game(gameWindow.renderer);
    FloorFrames floor(floorWindow.renderer);
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{};
    Clock::duration floorTime{};
    for (auto _ : state) {
        state.PauseTiming();
        game.step();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        game.draw();
        const auto t1 = Clock::now();
        floor.draw();
        gameTime += t1 - t0;
        floorTime += Clock::now() - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["game_us"] = std::chrono::duration<double, std::micro>(gameTime).count() / frames;
    state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floorTime).count() / frames;
    state.counters["ratio"] = std::chrono::duration<double>(gameTime) / std::chrono::duration<double>(floorTime);
}

// What the window's judgement of a frame costs before it draws (screen_rest.hpp): the
// digest of the busy frame, which a run takes every frame on top of drawing it.
void restDigest(benchmark::State& state) {
    Busy busy;
    for (int i = 0; i < kWarmUp; ++i) busy.engine.frame(1.0 / 60.0);
    hg::Figures figures;
    hg::game::registerFigures(figures);
    for (auto _ : state) benchmark::DoNotOptimize(hg::screenDigest(busy.engine, figures));
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(restDigest)->Name("Render/RestDigestOfBusyFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(renderFrame)->Name("Render/Frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(bareFloor)->Name("Render/BareFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(frameOverFloor)->Name("Render/FrameOverFloor")->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
