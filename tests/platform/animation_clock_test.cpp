// The world's animations follow game time, so a pause holds them; the UI's follow
// unscaled time, so a pause screen still moves. Checked on what the renderer draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/memory_store.hpp"
#include "platform/sdl/renderer.hpp"

namespace hg::sdl {
namespace {

constexpr int kW = 180;
constexpr int kH = 320;

// The two animated objects share one scene, but a case sets off only one of them, so a change in
// the picture comes from that one. The names under "shows" are what the cases play or trigger.
const char* const kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#203020"}},
  {"name": "Walker", "sprite": {"shape": "box", "color": "#e0e0e0", "size": [3, 3]},
   "animator": {"shows": {"Die": "death", "Hop": "jump"}}},
  {"name": "Badge", "ui": {"anchor": [0.5, 0.2], "size": [80, 80], "color": "#ff0000", "image": true},
   "animator": {"shows": {"Appear": "pop"}}}
]})";

struct Case {
    const char* name;
    const char* object;
    const char* animation;
    bool played;  // a played animation, else a trigger
    float timeScale;
    bool moves;  // what is drawn changes between two frames
};

const Case kCases[] = {
    {"world_death_holds_while_paused", "Walker", "Die", false, 0.0f, false},
    {"world_jump_holds_while_paused", "Walker", "Hop", false, 0.0f, false},
    {"world_death_plays_in_play", "Walker", "Die", false, 1.0f, true},
    {"ui_pop_plays_while_paused", "Badge", "Appear", true, 0.0f, true},
};

class AnimationClock : public ::testing::TestWithParam<Case> {
protected:
    // The video driver is chosen before SDL_Init, which reads it. Where no video, window or
    // renderer can be had, the test is skipped, not failed. TearDown still runs after a skip,
    // hence its null checks.
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_) GTEST_SKIP() << SDL_GetError();
        // The scene's Walker names this shape, so it has to be registered before anything is
        // drawn.
        figures_.add("box", [](Canvas& c, Color color, const Look&) { c.rect({0, 0}, {0.5f, 0.5f}, color); });
    }
    void TearDown() override {
        // The renderer belongs to the window, so it goes first, and SDL itself is shut down last.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    std::vector<std::uint8_t> pixels() {
        // Four bytes for each pixel, 180 * 320 * 4 = 230400 in all, with rows of kW * 4 = 720
        // bytes as the read below expects.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(kW * kH * 4));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
        return out;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Figures figures_;
};

TEST_P(AnimationClock, WorldLooksFollowGameTimeAndUiLooksWallTime) {
    const Case& c = GetParam();
    std::string fontError;
    Renderer draw(renderer_, figures_, "", fontError);
    Registry registry;
    MemoryStore store;
    HeadlessBackend backend({static_cast<float>(kW), static_cast<float>(kH)});
    HouseAds ads;
    // The engine is given pointers to the locals above, which are declared before it and so
    // outlive it.
    Engine engine({.registry = &registry, .store = &store, .backend = &backend, .ads = &ads});
    engine.loadSceneText(kScene, "test");
    engine.frame(1.0 / 60.0);
    // Set after one frame at normal speed, so the scene has started before time is held.
    engine.setTimeScale(c.timeScale);
    GameObject& o = *engine.scene().find(c.object);
    if (c.played)
        o.playAnimation(c.animation);
    else
        o.setAnimTrigger(c.animation);
    // The animation gets a frame to begin before the first picture is taken, so the comparison is
    // about movement, not about the start.
    engine.frame(1.0 / 60.0);
    draw.draw(engine, {});
    const std::vector<std::uint8_t> early = pixels();
    // Six frames are 0.1 s of unscaled time, but no game time at all when the scale is 0.
    for (int i = 0; i < 6; ++i) engine.frame(1.0 / 60.0);
    draw.draw(engine, {});
    EXPECT_EQ(pixels() != early, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Renderer, AnimationClock, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::sdl
