// The renderer drawing a busy game frame offscreen: 300 enemies of every kind
// (some biting, some dying), 100 bullets, blood, coins, the home, the barrier,
// the gun and the HUD. Reports microseconds per frame, presented.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "game/presentation/figures.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/memory_store.hpp"
#include "platform/sdl/renderer.hpp"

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

void renderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        hg::Figures figures;
        hg::game::registerFigures(figures);
        std::string fontError;
        hg::sdl::Renderer draw(renderer, figures, HOMEGUARD_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf", fontError);
        hg::Registry registry;
        hg::MemoryStore store;
        hg::HeadlessBackend backend({static_cast<float>(kW), static_cast<float>(kH)});
        hg::HouseAds ads;
        const hg::EngineSetup setup{
            .registry = &registry,
            .store = &store,
            .backend = &backend,
            .ads = &ads};
        hg::Engine engine(setup);
        engine.loadSceneText(kScene, "render_bench");
        hg::Scene& scene = engine.scene();

        const char* kinds[] = {"zombie", "zombie", "zombie", "armored", "fast", "bomber", "shooter"};
        const hg::Color colors[] = {{0.29f, 0.44f, 0.69f, 1}, {0.48f, 0.25f, 0.25f, 1}, {0.63f, 0.19f, 0.19f, 1},
                                    {0.42f, 0.35f, 0.19f, 1}, {0.25f, 0.48f, 0.31f, 1}};
        for (int i = 0; i < 300; ++i) {
            const hg::Vec2 at{-3.3f + 0.37f * static_cast<float>(i % 18), -3.0f + 0.55f * static_cast<float>(i / 18)};
            hg::GameObject& z = sprite(scene, i % 50 == 0 ? "boss" : kinds[i % 7], colors[i % 5], {0.85f, 0.85f}, 3, at);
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

        hg::GameObject* score = scene.find("Score");
        const hg::sdl::Pointer pointer{{360.0f, 900.0f}, true};
        long frame = 0;
        // A second of play first, as a running game has: the walkers' poses are drawn and kept.
        for (int i = 0; i < 60; ++i) {
            engine.frame(1.0 / 60.0);
            draw.draw(engine, pointer);
            SDL_RenderPresent(renderer);
        }
        const std::size_t trianglesBefore = draw.trianglesDrawn();
        for (auto _ : state) {
            // The score changes now and then, as kills come in: its text is made again.
            if (++frame % 10 == 0) score->ui->text = std::to_string(frame * 5);
            engine.frame(1.0 / 60.0);
            draw.draw(engine, pointer);
            SDL_RenderPresent(renderer);
        }
        state.counters["us_per_frame"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["triangles"] = static_cast<double>(draw.trianglesDrawn() - trianglesBefore) / static_cast<double>(state.iterations());
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

BENCHMARK(renderFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
