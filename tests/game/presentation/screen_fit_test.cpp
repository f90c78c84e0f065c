// The game scene on screens of every shape: the whole width of the field shows, the
// home and the gun stand on the screen, and the home's bar sits below the home, clear
// of it and of the bottom edge.
#include <gtest/gtest.h>

#include <string>

#include "support/test_game.hpp"

namespace hg::game {
namespace {

struct ScreenCase {
    const char* name;
    Vec2 screen;
};

const ScreenCase kScreens[] = {
    {"Reference", {720, 1280}},
    {"TallPhone", {1080, 2340}},
    {"VeryTallPhone", {1080, 2520}},
    {"ShortPhone", {480, 800}},
    {"Tablet", {1536, 2048}},
    {"SquareWindow", {800, 800}},
    {"LandscapeWindow", {1400, 800}},
};

class ScreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFit, TheFieldTheHomeAndItsBarAllShow) {
    const Vec2 s = GetParam().screen;
    test::TestGame game;
    game.backend().setScreenSize(s);
    game.engine().loadSceneNow(1);
    game.frames(1);
    game.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
    game.frames(2);
    Engine& e = game.engine();

    // The field is 7.3125 units wide (13 high on the reference screen).
    float cx, cy, cw, ch;
    e.safeArea(cx, cy, cw, ch);
    const float left = e.worldToScreen({-3.65625f, 0, 0}).x;
    const float right = e.worldToScreen({3.65625f, 0, 0}).x;
    EXPECT_NEAR(left, cx, 1.0f) << "the field's left edge is the UI column's";
    EXPECT_NEAR(right, cx + cw, 1.0f) << "the field's right edge is the UI column's";
    EXPECT_GE(left, -0.5f);
    EXPECT_LE(right, s.x + 0.5f);

    const auto homes = e.scene().withTag("Home");
    ASSERT_EQ(homes.size(), 1u);
    const float homeTop = e.worldToScreen({0, homes.front()->position().y + 0.5f, 0}).y;
    const float homeFoot = e.worldToScreen({0, homes.front()->position().y - 0.5f, 0}).y;
    const float gun = e.worldToScreen(game.object("Killer").position()).y;
    EXPECT_GT(homeTop, 0.5f * s.y);
    EXPECT_LT(gun, homeFoot);
    EXPECT_GT(gun, 0.0f);

    float bx, by, bw, bh;
    e.uiRect(game.object("ProgressBarHealthHomeContaner"), bx, by, bw, bh);
    EXPECT_GT(by, homeFoot + 5.0f) << "the bar sits clear below the home";
    EXPECT_LT(by + bh, s.y - 10.0f) << "the bar stays clear of the bottom edge";
    EXPECT_GE(bx, cx);
    EXPECT_LE(bx + bw, cx + cw);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit, ::testing::ValuesIn(kScreens),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
