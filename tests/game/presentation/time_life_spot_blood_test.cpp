/*
 * Checks that a blood spot stays for its set time, fades for two seconds and is then removed, and
 * that a time scale of 0 holds this countdown still.
 */
#include <gtest/gtest.h>

#include "game/presentation/time_life_spot_blood.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

constexpr const char* kSpot = R"({
  "objects": [],
  "templates": [{"name": "Spot", "tag": "Blood", "animator": {},
                 "behaviours": {"TimeLifeSpotBlood": {"timeLifeSpotBlood": 3}}}]
})";

TEST(TimeLifeSpotBlood, StaysThenFadesForTwoSecondsAndIsGone) {
    test::TestGame game;
    game.loadText(kSpot);
    const Handle spot = game.instantiate("@Spot", {1, 2, 0}).handle();
    // With a stay of 3 s the checks fall at 2.95, 3.05, 4.95 and 5.05 s, just before and just
    // after the fade at 3 s and the removal at 5 s.
    game.run(2.95);
    ASSERT_NE(game.scene().get(spot), nullptr);
    EXPECT_EQ(game.scene().get(spot)->animator->playing, "");
    game.run(0.1);
    EXPECT_EQ(game.scene().get(spot)->animator->playing, "animationInvisible");
    game.run(1.9);
    ASSERT_NE(game.scene().get(spot), nullptr);
    game.run(0.1);
    EXPECT_EQ(game.scene().get(spot), nullptr);
}

TEST(TimeLifeSpotBlood, APausedFieldKeepsItsBlood) {
    test::TestGame game;
    game.loadText(kSpot);
    const Handle spot = game.instantiate("@Spot", {}).handle();
    game.frames(1);
    game.engine().setTimeScale(0.0f);
    game.run(10.0);
    EXPECT_NE(game.scene().get(spot), nullptr);
    game.engine().setTimeScale(1.0f);
    // The ten paused seconds count for nothing, so nearly all of the 3 + 2 s is still due.
    game.run(5.1);
    EXPECT_EQ(game.scene().get(spot), nullptr);
}

}  // namespace
}  // namespace hg::game
