/*
 * Checks the exploding zombie's two ways to go: a blast on touching a defence, which counts for
 * nothing, and an ordinary death, which pays. Tests let it walk into a Barrier or Home or kill it
 * with a missile, then read sounds, triggers, kills, score and coins. Both routines wait before
 * they remove the zombie, so the last suite overlaps them to see which one settles the outcome.
 */
#include "game/enemies/exploding_zombie.hpp"

#include <gtest/gtest.h>

#include "game/enemies/enemy_field.hpp"

namespace hg::game {
namespace {

class ExplodingZombie : public EnemyField {
protected:
    double removedAt(Handle h) {
        // Works from the trace, because the object itself is gone by then. The first removal with
        // the handle's index counts, and -1 means none was traced.
        for (const Json& r : game.trace({"remove"}))
            if (r["id"] == h.index) return r["t"].get<double>();
        return -1.0;
    }
};

class BlowUp : public ExplodingZombie, public ::testing::WithParamInterface<const char*> {};

TEST_P(BlowUp, OnTheFirstSolidContactItStopsExplodesAndGoesUncounted) {
    spawn(GetParam(), {0, 0, 0});
    // From 0.7 its lower edge is 0.2 above the Barrier, covered in about 0.1 s at speed 2. So a
    // run of 0.2 s is enough to touch and too short for the 0.5 s blast to end.
    const Handle z = spawn("BombFivsZombie", {0, 0.7f, 0});
    game.run(0.2);
    ASSERT_EQ(soundTimes("bomb").size(), 1u);
    EXPECT_TRUE(enemy(z).boolStopMove);
    EXPECT_TRUE(live(z)->body->trigger);
    EXPECT_EQ(live(z)->animator->lastTrigger, "ExplosionTrigger");
    EXPECT_EQ(game.object("Main Camera").animator->playing, "Shake");
    game.run(0.6);
    EXPECT_EQ(live(z), nullptr);
    const double blast = removedAt(z) - soundTimes("bomb")[0];
    EXPECT_GE(blast, 0.5 - 1e-6);
    EXPECT_LE(blast, 0.5 + 1.0 / 60.0 + 1e-6);
    // No kill: no report, no score, no coin, no death sound.
    EXPECT_FLOAT_EQ(kills(), 0.0f);
    EXPECT_EQ(banked(), 0);
    EXPECT_EQ(game.scene().countTag("Coin"), 0u);
    EXPECT_TRUE(soundTimes("death").empty());
}

INSTANTIATE_TEST_SUITE_P(Defences, BlowUp, ::testing::Values("Barrier", "Home"),
                         [](const auto& c) { return std::string(c.param); });

TEST_F(ExplodingZombie, KilledBeforeTheBarrierItNeverExplodes) {
    const Handle z = spawn("BombFivsZombie", {0, 3.0f, 0});
    game.frames(2);
    kill(z);
    game.frames(2);
    ASSERT_TRUE(enemy(z).boolStopMove);
    spawn("Barrier", live(z)->position());
    game.run(1.2);
    EXPECT_TRUE(soundTimes("bomb").empty());
    EXPECT_TRUE(game.object("Main Camera").animator->playing.empty());
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), 25);
    EXPECT_EQ(game.scene().countTag("Coin"), 1u);
}

struct BlastDeathCase {
    const char* name;
    float timeBlowUp;
    float timeAnimatedDeath;
    bool reported;  // the death routine ended first
};

class DeathDuringTheBlast : public ExplodingZombie, public ::testing::WithParamInterface<BlastDeathCase> {};

TEST_P(DeathDuringTheBlast, WhicheverRoutineEndsFirstRemovesItAndOnlyTheDeathReports) {
    const BlastDeathCase c = GetParam();
    spawn("Barrier", {0, 0, 0});
    const Handle z = spawn("BombFivsZombie", {0, 0.7f, 0});
    as<BombFivsZombie>(z).timeBlowUp = c.timeBlowUp;
    as<BombFivsZombie>(z).timeAnimatedDeath = c.timeAnimatedDeath;
    game.run(0.2);
    ASSERT_EQ(soundTimes("bomb").size(), 1u);
    kill(z);
    game.run(0.1);
    ASSERT_NE(live(z), nullptr);
    EXPECT_EQ(live(z)->animator->lastTrigger, "DeathTrigger");
    // The coin appears when dying begins, so it is there in both cases, even if the blast then
    // ends first and the kill goes unreported.
    EXPECT_EQ(game.scene().countTag("Coin"), 1u);
    game.run(1.5);
    EXPECT_EQ(live(z), nullptr);
    EXPECT_FLOAT_EQ(kills(), c.reported ? 1.0f : 0.0f);
    EXPECT_EQ(banked(), c.reported ? 25 : 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DeathDuringTheBlast,
                         ::testing::Values(BlastDeathCase{"BlastEndsFirst", 0.4f, 1.0f, false},
                                           BlastDeathCase{"DeathEndsFirst", 1.0f, 0.3f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace hg::game
