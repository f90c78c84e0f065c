// Shapes of the canvas as SDL's software renderer fills them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/canvas.hpp"
#include "platform/sdl/canvas_sdl.hpp"

namespace hg::sdl {
namespace {

struct Pill {
    const char* name;
    float halfHeight;  // pixels; the radius asked for is larger, so the ends are half circles
};

class TranslucentPill : public ::testing::TestWithParam<Pill> {
protected:
    static constexpr int kW = 160;
    static constexpr int kH = 48;

    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) GTEST_SKIP() << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The brightest red of the surface once the pill is drawn at `centre` over black.
    std::uint8_t brightestWith(Vec2 centre, float halfHeight) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        canvas_.roundRect(centre, {60.0f, halfHeight}, halfHeight * 2.0f, {1, 1, 1, 0.25f});
        drawCanvas(renderer_, canvas_, scratch_);
        SDL_RenderFlush(renderer_);
        std::uint8_t top = 0;
        const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) top = std::max(top, pixels[y * surface_->pitch + x * 4]);
        return top;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Canvas canvas_;
    std::vector<SDL_Vertex> scratch_;
};

// A button's gloss band is such a pill: no row of it may be blended twice, at any
// sub-pixel height the layout gives it.
TEST_P(TranslucentPill, IsOneEvenLayerAtEverySubPixelHeight) {
    const float half = GetParam().halfHeight;
    const std::uint8_t even = 64;  // a quarter of white over black
    for (int step = 0; step < 32; ++step) {
        const float y = 24.0f + static_cast<float>(step) / 32.0f;
        EXPECT_LE(brightestWith({80.0f, y}, half), even + 1) << "centre at y " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, TranslucentPill,
                         ::testing::Values(Pill{"ShopButtonBand", 13.87f}, Pill{"RunButtonBand", 25.0f},
                                           Pill{"ThinBar", 3.0f}, Pill{"OddHalf", 10.3f}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::sdl
