// A flag whose look is "tint" multiplies every colour of the figure by the
// animator's tint while it is on, drawn as shapes or from the sprite atlas alike.
#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

// A white figure filling the middle of the screen, its animator tinting it half red, full green, a quarter blue.
std::string scene(const char* shape) {
    return std::string(R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#000000"}},
  {"name": "Walker", "sprite": {"shape": ")") +
           shape + R"(", "color": "#ffffff", "size": [4, 4]},
   "animator": {"shows": {"Sick": "tint"}, "tint": "#80ff40"}}
]})";
}

struct Case {
    const char* name;
    const char* shape;
    bool on;
    std::uint8_t r, g, b;
};

const Case kCases[] = {
    {"shapes_tinted", "box", true, 0x80, 0xff, 0x40},
    {"shapes_untinted", "box", false, 0xff, 0xff, 0xff},
    {"atlas_tinted", "crowd", true, 0x80, 0xff, 0x40},
    {"atlas_untinted", "crowd", false, 0xff, 0xff, 0xff},
};

class AnimationTint : public Offscreen, public ::testing::WithParamInterface<Case> {};

TEST_P(AnimationTint, AFlagShowingTintMultipliesTheFiguresColours) {
    const Case& c = GetParam();
    load(scene(c.shape));
    engine->frame(1.0 / 60.0);
    engine->scene().find("Walker")->setAnimBool("Sick", true);
    if (!c.on) engine->scene().find("Walker")->setAnimBool("Sick", false);
    frame();
    const std::vector<std::uint8_t> p = pixels();
    const std::size_t centre = (static_cast<std::size_t>(kH / 2) * kW + kW / 2) * 4;
    EXPECT_NEAR(p[centre], c.r, 2);
    EXPECT_NEAR(p[centre + 1], c.g, 2);
    EXPECT_NEAR(p[centre + 2], c.b, 2);
}

INSTANTIATE_TEST_SUITE_P(Renderer, AnimationTint, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::sdl
