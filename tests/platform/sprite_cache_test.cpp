// A crowd's poses are baked into the atlas between frames, never while one is being
// drawn, and a frame with no new pose switches no render target.
#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

// Builds the JSON of a scene with one camera and n sprites alike in shape, colour and size, five
// to a row: i = 7 lands at x = -2 + 2 = 0, y = -3 + 1 = -2. Only name and position differ between
// the sprites.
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
    // Taken before the second frame, because from then on the picture comes from the atlas and
    // this reference could no longer be had.
    const std::vector<std::uint8_t> drawnDirectly = pixels();
    frame();
    const std::size_t baked = draw->spriteBakes();
    EXPECT_GT(baked, 0u) << "the next frame starts by baking them";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(draw->spriteBakes(), baked) << "steady frames switch no render target";
    const std::vector<std::uint8_t> fromAtlas = pixels();
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fromAtlas.size(); ++i) differing += fromAtlas[i] != drawnDirectly[i];
    // Bytes are counted, not pixels, and a difference counts however small it is: of 1,000,000
    // bytes up to 19,999 may differ.
    EXPECT_LT(differing, fromAtlas.size() / 50) << "the baked poses look as the drawn ones did";
}

}  // namespace
}  // namespace hg::sdl
