// A crowd's poses are baked into the atlas between frames, never while one is being
// drawn, and a frame with no new pose switches no render target. A pose's cell is
// padded for what may reach out of the box; the part its drawing reaches holds every
// pixel that is not clear.
#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

// The walkers stand in rows of five, x from -2 to 2 and y rising by one a row from -3, so 20 of
// them end at y 0. They differ only in name and place. Each brings its own leading comma, so a
// count of 0 still gives valid JSON.
std::string crowd(int n) {
    std::string objects = R"({"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5}})";
    for (int i = 0; i < n; ++i)
        objects += R"(, {"name": "W)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-2 + i % 5) + ", " +
                   std::to_string(-3 + i / 5) + R"(, 0], "sprite": {"shape": "crowd", "color": "#80c060", "size": [0.8, 0.8]}})";
    return R"({"objects": [)" + objects + "]}";
}

TEST_F(Offscreen, NewPosesAreBakedAtTheNextFrameAndASteadyFrameSwitchesNoTarget) {
    load(crowd(20));
    frame();
    EXPECT_EQ(draw->spriteBakes(), 0u) << "the first frame draws its new poses itself";
    // Has to be read before the second frame bakes the poses: it is the picture the atlas is held
    // against.
    const std::vector<std::uint8_t> drawnDirectly = pixels();
    frame();
    const std::size_t baked = draw->spriteBakes();
    EXPECT_GT(baked, 0u) << "the next frame starts by baking them";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(draw->spriteBakes(), baked) << "steady frames switch no render target";
    const std::vector<std::uint8_t> fromAtlas = pixels();
    std::size_t differing = 0;
    // Counts bytes, not pixels: a pixel off in three channels adds three.
    for (std::size_t i = 0; i < fromAtlas.size(); ++i) differing += fromAtlas[i] != drawnDirectly[i];
    EXPECT_LT(differing, fromAtlas.size() / 50) << "the baked poses look as the drawn ones did";
}

struct Reach {
    const char* name;
    DrawFigure draw;
    bool shadow;
};

class DrawnPart : public Offscreen, public ::testing::WithParamInterface<Reach> {};

TEST_P(DrawnPart, HoldsEveryPixelOfTheCellThatIsNotClear) {
    SpriteCache cache(sdlRenderer());
    const Figure figure{GetParam().draw, {.shadow = GetParam().shadow, .cached = true}};
    const Look look;
    // A pose takes two frames: the first get makes it known and returns null, the next beginFrame
    // bakes it, and a get with the same figure, colour, size and look then finds its cell.
    cache.beginFrame();
    ASSERT_EQ(cache.get(figure, {0.5f, 0.7f, 0.3f, 1.0f}, {60.0f, 80.0f}, look), nullptr) << "new: drawn by the caller this frame";
    cache.beginFrame();
    const SpriteCache::Region* r = cache.get(figure, {0.5f, 0.7f, 0.3f, 1.0f}, {60.0f, 80.0f}, look);
    ASSERT_NE(r, nullptr);
    EXPECT_LT(r->drawn.w * r->drawn.h, r->px.w * r->px.h) << "the padding is left out";
    std::vector<Uint32> cell(static_cast<std::size_t>(r->px.w * r->px.h));
    // SDL reads from the current render target, so the atlas page is bound first. The pitch is in
    // bytes, four to an ARGB8888 pixel.
    SDL_SetRenderTarget(sdlRenderer(), r->page);
    ASSERT_EQ(SDL_RenderReadPixels(sdlRenderer(), &r->px, SDL_PIXELFORMAT_ARGB8888, cell.data(), r->px.w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(sdlRenderer(), nullptr);
    int shown = 0;
    for (int y = 0; y < r->px.h; ++y) {
        for (int x = 0; x < r->px.w; ++x) {
            if ((cell[static_cast<std::size_t>(y * r->px.w + x)] >> 24) == 0) continue;
            ++shown;
            // The loop counts from the cell's corner but the drawn part is in page coordinates, so
            // the corner is added before comparing.
            const int px = r->px.x + x;
            const int py = r->px.y + y;
            EXPECT_TRUE(px >= r->drawn.x && px < r->drawn.x + r->drawn.w && py >= r->drawn.y && py < r->drawn.y + r->drawn.h)
                << "pixel " << x << "," << y << " of the cell shows outside the drawn part";
        }
    }
    // A blank cell would pass the loop without a single check.
    EXPECT_GT(shown, 0);
}

// The capsule ends at (0.6, 0.55), while the other figures stay within 0.5 of the centre on both
// axes, so it is the one that tests the padding.
INSTANTIATE_TEST_SUITE_P(
    Figures, DrawnPart,
    ::testing::Values(Reach{"InItsBox", [](Canvas& c, Color color, const Look&) { c.circle({0, 0}, 0.3f, color); }, false},
                      Reach{"FillingItsBox", [](Canvas& c, Color color, const Look&) { c.rect({0, 0}, {0.5f, 0.5f}, color); }, false},
                      Reach{"OnItsShadow", [](Canvas& c, Color color, const Look&) { c.circle({0, 0.1f}, 0.25f, color); }, true},
                      Reach{"ReachingIntoThePadding",
                            [](Canvas& c, Color color, const Look&) { c.capsule({0.0f, 0.0f}, {0.6f, 0.55f}, 0.08f, color); }, false},
                      Reach{"ThinAndOffCentre", [](Canvas& c, Color color, const Look&) { c.line({-0.4f, -0.45f}, {-0.1f, -0.45f}, 0.02f, color); },
                            false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hg::sdl
