/*
 * Checks the two blade towers: the charge before a launch, the progress bars, and the trip of a
 * blade from its home to its button and back. One object carries both spawners; a press spends a
 * finished charge, launches a blade from the shared template and starts the next charge. From then
 * on the blade moves itself through TimeLifeTower, so the tests watch its position frame by frame.
 * Charge times and bar values are static, and each test opens its own game before reading them.
 */
#include "game/defences/blade_towers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/defences/lost_run_field.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// Homes at x -4 and 4, buttons at -1.1 and 1.1; steps of 0.3, a stay of 0.5 s;
// the left tower charges in 2 s, the right in 3 s.
const char* const kTowerField = R"({"objects": [
  {"name": "SpawnLeftTower", "position": [-4, 0]},
  {"name": "SpawnRightTower", "position": [4, 0]},
  {"name": "ButtonActivateTowerLeft", "position": [-1.1, -5]},
  {"name": "ButtonActivateTowerRigft", "position": [1.1, -5]},
  {"name": "Towers", "behaviours": {
    "SpawnTowerLeft": {"TowerLeft": "@Blade", "SpawnTowerLeftPosition": "SpawnLeftTower", "defoltTimeRechargeTower": 2},
    "SpawnTowerRight": {"TowerRight": "@Blade", "SpawnTowerRightPosition": "SpawnRightTower",
                        "defoltTimeRechargeTower": 3}}},
  {"name": "LeftBar", "behaviours": {"ProgresBaeLeftTower": {"image": "LeftFill"}}},
  {"name": "LeftFill", "ui": {"image": true}},
  {"name": "RightBar", "behaviours": {"ProgresBaeRightTower": {"image": "RightFill"}}},
  {"name": "RightFill", "ui": {"image": true}}
],
"templates": [
  {"name": "Blade", "tag": "Tower", "body": {"kind": "moved", "radius": 0.2},
   "behaviours": {"TimeLifeTower": {"TimeLifeBlade": 0.5, "speedMoveBlade": 0.3, "dirRight": [2, 0],
                                    "dirLeft": [-2, 0]}}}
]})";

class TowerTest : public ::testing::Test {
protected:
    // Every call builds a fresh game, and the single frame lets the behaviours start. That frame
    // already counts towards the charge, so run(1.9) leaves it at about 1.92 s.
    void open(std::map<std::string, StoredValue> stored = {}) {
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadText(kTowerField);
        game->frames(1);
    }
    // Calls the handler directly on the spawner. The button objects of the scene serve the blades
    // as places to stop.
    void press(const char* cls) { game->call("Towers", cls, "ActivateButtonTower"); }
    std::size_t blades() { return game->scene().countTag("Tower"); }
    std::vector<GameObject*> bladeObjects() { return game->scene().withTag("Tower"); }
    std::unique_ptr<test::TestGame> game;
};

// ---- Charge ----

TEST_F(TowerTest, APressBeforeTheFirstChargeDoesNothing) {
    open();
    // With the opening frame and the two frames after the press this comes to 1.95 s, still under
    // the 2 s charge, so the press cannot have been granted late.
    game->run(1.9);
    press("SpawnTowerLeft");
    game->frames(2);
    EXPECT_EQ(blades(), 0u);
    EXPECT_FALSE(test::anyObject(game->scene(), "Towers")->get<SpawnTowerLeft>()->boolRecharge);
}

TEST_F(TowerTest, AChargedPressLaunchesOneBladeAndChargesAgainAtOnce) {
    open();
    game->run(2.1);
    // The value counts down from the charge time and runs past zero, while the bar stops at 0.
    EXPECT_LT(ProgresBaeLeftTower::valueLeftTower, 0.0f);
    EXPECT_FLOAT_EQ(game->object("LeftFill").ui->fillAmount, 0.0f);
    press("SpawnTowerLeft");
    // The first press has spent the charge, so a second in the same frame finds none and launches
    // nothing.
    press("SpawnTowerLeft");
    game->frames(1);
    EXPECT_EQ(blades(), 1u);
    EXPECT_FALSE(game->behaviour<SpawnTowerLeft>("Towers").boolRecharge);
    EXPECT_NEAR(ProgresBaeLeftTower::valueLeftTower, 2.0f, 0.05f);
    // The fill is the time left over the whole charge time: 2 of 2 s just after the launch gives
    // 1, and a second later 1 of 2 s gives 0.5.
    EXPECT_NEAR(game->object("LeftFill").ui->fillAmount, 1.0f, 0.03f);
    game->run(1.0);
    EXPECT_NEAR(game->object("LeftFill").ui->fillAmount, 0.5f, 0.03f);
    // 2.05 s and a frame since the launch, so the charge begun by the press has ended although the
    // blade was launched meanwhile.
    game->run(1.05);
    EXPECT_TRUE(game->behaviour<SpawnTowerLeft>("Towers").boolRecharge);
}

struct RechargeCase {
    const char* name;
    std::map<std::string, StoredValue> stored;
    // Expected charge times in seconds, compared with the static values and then measured.
    float left, right;
};

class StoredRecharge : public TowerTest, public ::testing::WithParamInterface<RechargeCase> {};

TEST_P(StoredRecharge, EachSideChargesForTheStoredTimeOrItsOwnDefault) {
    open(GetParam().stored);
    EXPECT_FLOAT_EQ(SpawnTowerLeft::timeRechargeTower, GetParam().left);
    EXPECT_FLOAT_EQ(SpawnTowerRight::timeRechargeTower, GetParam().right);
    // Brackets the end of the charge by three frames on either side. For 2 s the early check falls
    // at 1.95 s plus the opening frame, about 1.97 s, so that frame does not spoil it.
    for (const double margin : {-0.05, 0.05}) {
        open(GetParam().stored);
        game->run(GetParam().left + margin);
        EXPECT_EQ(game->behaviour<SpawnTowerLeft>("Towers").boolRecharge, margin > 0.0) << margin;
        // Opened again so that the right side is timed from zero and not on top of the left side's
        // run.
        open(GetParam().stored);
        game->run(GetParam().right + margin);
        EXPECT_EQ(game->behaviour<SpawnTowerRight>("Towers").boolRecharge, margin > 0.0) << margin;
    }
}

// One stored key sets both sides: 4 s replaces the 2 s of the left and the 3 s of the right.
// Without it each keeps its own default from the scene.
INSTANTIATE_TEST_SUITE_P(Towers, StoredRecharge,
                         ::testing::Values(RechargeCase{"OwnDefaults", {}, 2.0f, 3.0f},
                                           RechargeCase{"StoredForBoth", {{"SaveRechargeTower", test::storedFloat(4.0f)}},
                                                        4.0f, 4.0f}),
                         [](const ::testing::TestParamInfo<RechargeCase>& test) { return std::string(test.param.name); });

TEST_F(TowerTest, LeftThenRightLaunchesOneBladeOnEachSide) {
    open();
    // Past the slower right tower's 3 s, so both are charged.
    game->run(3.1);
    press("SpawnTowerLeft");
    game->frames(1);
    press("SpawnTowerRight");
    game->run(0.3);
    const std::vector<GameObject*> out = bladeObjects();
    ASSERT_EQ(out.size(), 2u);
    // A negative product means the blades lie on opposite sides of x 0, whichever order the lookup
    // returns them in.
    EXPECT_LT(out[0]->position().x * out[1]->position().x, 0.0f);
    EXPECT_FALSE(game->behaviour<SpawnTowerLeft>("Towers").boolRecharge);
    EXPECT_FALSE(game->behaviour<SpawnTowerRight>("Towers").boolRecharge);
}

// Both blades come from the same template, so each has to learn its side from its own launch. With
// two launches in one frame, a side kept in shared state could be overwritten before the first
// blade reads it.
TEST_F(TowerTest, BothTowersInOneFrameSendEachBladeFromItsOwnSide) {
    open();
    game->run(3.1);
    press("SpawnTowerLeft");
    press("SpawnTowerRight");
    game->run(0.2);
    const std::vector<GameObject*> out = bladeObjects();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_LT(out[0]->position().x * out[1]->position().x, 0.0f);
    for (GameObject* blade : out) {
        EXPECT_LT(std::abs(blade->position().x), 4.0f) << "moved in from its home";
        // The button is at 1.1 and a step is 0.3, so the furthest a blade may come in is just
        // short of 0.8.
        EXPECT_GT(std::abs(blade->position().x), 0.8f) << "not past its button";
    }
    // Both static counts are back at 0 while the blades are still out, so nothing is left over for
    // the next launch to take up.
    EXPECT_EQ(TimeLifeTower::activeTowerNowLeft, 0);
    EXPECT_EQ(TimeLifeTower::activeTowerNowRight, 0);
}

// ---- A blade's trip ----

struct TripCase {
    const char* name;
    const char* tower;
    // The home and button must agree with the positions in kTowerField, since the distances below
    // are measured from them.
    float home;
    float button;
    float outward;  // the sign of the outward steps
};

class BladeTrip : public TowerTest, public ::testing::WithParamInterface<TripCase> {};

// Records the blade's x once a frame until it disappears, then works out from the samples alone
// where it rested, for how long, and how near home it was removed.
TEST_P(BladeTrip, StopsAtTheButtonStaysThenReturnsHomeAndIsRemoved) {
    const TripCase& c = GetParam();
    open();
    game->run(3.1);
    press(c.tower);
    std::vector<float> xs;
    int removedAt = -1;
    // Three seconds at most, so a blade that never returns ends the loop and fails the check on
    // removedAt.
    for (int f = 0; f < 180 && removedAt < 0; ++f) {
        game->frames(1);
        const std::vector<GameObject*> out = bladeObjects();
        if (out.empty()) {
            // Frames before the blade appears are empty too; only an empty one after a sighting is
            // its removal. This also means xs has an entry whenever the assertion below passes.
            if (!xs.empty()) removedAt = f;
            continue;
        }
        xs.push_back(out.front()->position().x);
    }
    ASSERT_GT(removedAt, 0);
    // Its rest: the x it held longest, at or past the button by less than a step.
    float stop = xs.front();
    int held = 0;
    int run = 0;
    // Finds the longest stretch of equal samples. Exact comparison works because a resting blade's
    // x does not change at all, and on a tie the earlier stretch is kept.
    for (std::size_t k = 0; k < xs.size(); ++k) {
        run = k > 0 && xs[k] == xs[k - 1] ? run + 1 : 1;
        if (run > held) {
            held = run;
            stop = xs[k];
        }
    }
    // Multiplying by the outward sign lets one check serve both sides. From 4 in steps of 0.3 the
    // right blade passes 1.1 at 1.0 after ten steps: (1.0 - 1.1) * -1 = 0.1 past.
    const float past = (stop - c.button) * c.outward;
    EXPECT_GE(past, 0.0f) << stop;
    EXPECT_LT(past, 0.3f) << stop;
    // Samples are 1/60 s apart, so a stay of 0.5 s is about 30 equal ones, with three to spare
    // either way.
    EXPECT_NEAR(held / 60.0, 0.5, 0.05);
    // Gone at the return step that reaches home: the last x seen is short of it by at most two steps.
    const float short_ = (xs.back() - c.home) * c.outward;
    EXPECT_GT(short_, 0.0f) << xs.back();
    // Two steps of 0.3, with a little room for rounding in the sums of steps.
    EXPECT_LE(short_, 0.6f + 1e-4f) << xs.back();
}

INSTANTIATE_TEST_SUITE_P(Towers, BladeTrip,
                         ::testing::Values(TripCase{"Right", "SpawnTowerRight", 4.0f, 1.1f, -1.0f},
                                           TripCase{"Left", "SpawnTowerLeft", -4.0f, -1.1f, 1.0f}),
                         [](const ::testing::TestParamInfo<TripCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
