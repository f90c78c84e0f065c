// The world's animations follow game time, so a pause holds them; the UI's follow
// unscaled time, so a pause screen still moves. Checked on what the renderer draws.
#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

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

class AnimationClock : public Offscreen, public ::testing::WithParamInterface<Case> {};

TEST_P(AnimationClock, WorldLooksFollowGameTimeAndUiLooksWallTime) {
    const Case& c = GetParam();
    load(kScene);
    engine->frame(1.0 / 60.0);
    engine->setTimeScale(c.timeScale);
    GameObject& o = *engine->scene().find(c.object);
    if (c.played)
        o.playAnimation(c.animation);
    else
        o.setAnimTrigger(c.animation);
    frame();
    const std::vector<std::uint8_t> early = pixels();
    for (int i = 0; i < 6; ++i) engine->frame(1.0 / 60.0);
    frame();
    EXPECT_EQ(pixels() != early, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Renderer, AnimationClock, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::sdl
