#pragma once
// A hidden window on SDL's software renderer and a headless engine of the same
// size, for tests of what the renderer draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/sdl/renderer.hpp"

namespace hg::sdl {

class Offscreen : public ::testing::Test {
protected:
    static constexpr int kW = 180;
    static constexpr int kH = 320;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer_) GTEST_SKIP() << SDL_GetError();
        figures.add("box", [](Canvas& c, Color color, const Look&) { c.rect({0, 0}, {0.5f, 0.5f}, color); });
        figures.add("crowd", [](Canvas& c, Color color, const Look&) { c.circle({0, 0}, 0.35f, color); }, {.cached = true});
    }
    void TearDown() override {
        draw.reset();
        engine.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    // Without a font unless one is given: most tests draw no text. Returns why the font gives none.
    std::string load(const std::string& scene, const std::string& font = "") {
        std::string fontError;
        draw = std::make_unique<Renderer>(renderer_, figures, font, fontError);
        engine = std::make_unique<Engine>(EngineSetup{.registry = &registry_, .store = &store_, .backend = &backend_, .ads = &ads_});
        engine->loadSceneText(scene, "test");
        return fontError;
    }
    // One frame of the engine, drawn.
    void frame() {
        engine->frame(1.0 / 60.0);
        draw->draw(*engine);
    }
    std::vector<std::uint8_t> pixels() {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(kW * kH * 4));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), kW * 4);
        return out;
    }

    SDL_Renderer* sdlRenderer() const { return renderer_; }

    Figures figures;
    std::unique_ptr<Renderer> draw;
    std::unique_ptr<Engine> engine;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Registry registry_;
    MemoryStore store_;
    HeadlessBackend backend_{{static_cast<float>(kW), static_cast<float>(kH)}};
    HouseAds ads_;
};

}  // namespace hg::sdl
