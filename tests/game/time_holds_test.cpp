// The game's time runs only when nobody holds it: the pause screen, the shop and the
// crystal panel hold it in any order, and the last to let go starts it again.
#include "game/time_holds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace hg::game {
namespace {

struct Step {
    bool hold;  // else release
    TimeHolder holder;
    float scaleAfter;
};

struct HoldCase {
    const char* name;
    std::vector<Step> steps;
};

class Holds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Holds, TheLastToLetGoStartsTheGameAgain) {
    test::TestGame game;
    game.loadText(R"({"objects": []})");
    game.frames(1);
    for (TimeHolder h : {TimeHolder::Pause, TimeHolder::Shop, TimeHolder::CrystalPanel}) TimeHolds::forget(h);
    int n = 0;
    for (const Step& s : GetParam().steps) {
        if (s.hold) TimeHolds::hold(game.engine(), s.holder);
        else TimeHolds::release(game.engine(), s.holder);
        EXPECT_EQ(game.engine().timeScale(), s.scaleAfter) << "after step " << n;
        EXPECT_EQ(TimeHolds::heldBy(s.holder), s.hold) << "after step " << n;
        ++n;
    }
}

constexpr TimeHolder kPause = TimeHolder::Pause;
constexpr TimeHolder kShop = TimeHolder::Shop;
constexpr TimeHolder kCrystals = TimeHolder::CrystalPanel;

INSTANTIATE_TEST_SUITE_P(
    Orders, Holds,
    ::testing::Values(HoldCase{"PauseAlone", {{true, kPause, 0.0f}, {false, kPause, 1.0f}}},
                      // Left during the shop: the pause opens under it, and closing the shop finds it.
                      HoldCase{"ShopOverThePause", {{true, kPause, 0.0f}, {true, kShop, 0.0f}, {false, kShop, 0.0f}, {false, kPause, 1.0f}}},
                      HoldCase{"CrystalsOverTheShop",
                               {{true, kShop, 0.0f}, {true, kCrystals, 0.0f}, {false, kCrystals, 0.0f}, {false, kShop, 1.0f}}},
                      HoldCase{"CrystalsOverThePause",
                               {{true, kPause, 0.0f}, {true, kCrystals, 0.0f}, {false, kCrystals, 0.0f}, {false, kPause, 1.0f}}},
                      // Letting go of what one never held changes nothing a holder still holds.
                      HoldCase{"ReleaseUnheld", {{true, kShop, 0.0f}, {false, kPause, 0.0f}, {false, kShop, 1.0f}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
