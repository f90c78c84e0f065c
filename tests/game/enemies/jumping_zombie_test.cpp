/*
 * Checks the zombie that jumps barriers: on contact its collider turns into a trigger for a fixed
 * spell of game time and then solid again. Tests put it just above a Barrier or Home, step the
 * game, and read the collider, the traced triggers, the sounds and the score.
 */
#include "game/enemies/jumping_zombie.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/enemies/enemy_field.hpp"

namespace hg::game {
namespace {

class JumpingZombie : public EnemyField {
protected:
    int jumps() {
        const auto t = triggers();
        return static_cast<int>(std::count(t.begin(), t.end(), "StartJumpTrigger"));
    }
};

class JumpTime : public JumpingZombie, public ::testing::WithParamInterface<float> {};

TEST_P(JumpTime, TheBarrierTurnsTheColliderIntoATriggerForPointThreeSecondsOfGameTime) {
    game.engine().setTimeScale(GetParam());
    spawn("Barrier", {0, 0, 0});
    const Handle z = spawn("FastSecondZombie", {0, 0.6f, 0});
    double from = -1.0, to = -1.0;
    // The cap of 120 frames, two seconds at 60 a second, ends the loop if the collider never
    // changes; from or to then stays -1 and the asserts fail.
    for (int f = 0; f < 120 && to < 0.0; ++f) {
        game.frames(1);
        const bool trigger = live(z)->body->trigger;
        if (trigger && from < 0.0) from = game.engine().gameTime();
        if (!trigger && from >= 0.0) to = game.engine().gameTime();
    }
    ASSERT_GE(from, 0.0);
    ASSERT_GE(to, 0.0);
    // The wait ends at the first frame at or after 0.3 s: within one frame of it.
    EXPECT_GE(to - from, FastSecondZombie::kJumpTime - 1e-6);
    // A frame is worth less game time in slow motion: at scale 0.5 the margin is about 0.0083 s,
    // at 1.0 about 0.0167 s.
    EXPECT_LE(to - from, FastSecondZombie::kJumpTime + GetParam() / 60.0 + 1e-6);
    const auto t = triggers();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "StartJumpTrigger");
    EXPECT_EQ(t[1], "StartRunTrigger");
    // It has no barrier timer: pressed into the barrier it took nothing.
    EXPECT_FLOAT_EQ(as<FastSecondZombie>(z).health[0], 100.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, JumpTime, ::testing::Values(1.0f, 0.5f),
                         [](const auto& c) { return c.param == 1.0f ? "Normal" : "HalfSpeed"; });

TEST_F(JumpingZombie, SolidAgainInsideTheBarrierItMeetsItAnewAndJumpsAgain) {
    spawn("Barrier", {0, 0, 0});
    const Handle z = spawn("FastSecondZombie", {0, 0.45f, 0});
    // At 0.45 it overlaps the barrier by 0.05, and without speed it is not carried across, so it
    // is still inside when the first jump ends at about 0.3 s.
    as<FastSecondZombie>(z).speed = 0.0f;
    game.run(0.2);
    EXPECT_EQ(jumps(), 1);
    game.run(0.3);
    EXPECT_EQ(jumps(), 2);
    EXPECT_TRUE(live(z)->body->trigger);
}

TEST_F(JumpingZombie, KilledInTheAirItIsSolidAgainAfterTheJumpAndStillCountsOnce) {
    const Handle barrier = spawn("Barrier", {0, 0, 0});
    const Handle z = spawn("FastSecondZombie", {0, 0.6f, 0});
    while (!live(z)->body->trigger) game.frames(1);
    game.frames(2);
    kill(z);
    game.frames(2);
    ASSERT_TRUE(enemy(z).boolStopMove);
    // Leaves no barrier to touch when the collider turns solid, so the check below sees the end of
    // this one jump.
    live(barrier)->remove();
    // Long enough to finish the 0.3 s jump, yet still within the 0.5 s death wait, so the zombie
    // can be looked at.
    game.run(0.3);
    ASSERT_NE(live(z), nullptr);
    EXPECT_FALSE(live(z)->body->trigger);
    // Solid, a dying jumper stops the gun's bullets again, each a hit.
    const auto hitsBefore = soundTimes("hit").size();
    spawn("Bullet", live(z)->position());
    game.frames(3);
    EXPECT_EQ(soundTimes("hit").size(), hitsBefore + 1);
    // The end of the jump has not replaced the death trigger with StartRunTrigger.
    EXPECT_EQ(live(z)->animator->lastTrigger, "StartDeathTrigger");
    game.run(0.6);
    EXPECT_EQ(live(z), nullptr);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), 15);
}

TEST_F(JumpingZombie, AtTheHomeItAttacksSolidAndRunsOnWhenTheContactEnds) {
    const Handle home = spawn("Home", {0, 0, 0});
    const Handle z = spawn("FastSecondZombie", {0, 0.6f, 0});
    game.run(0.3);
    EXPECT_EQ(live(z)->animator->lastTrigger, "StartAtackTrigger");
    EXPECT_FALSE(live(z)->body->trigger);
    EXPECT_EQ(jumps(), 0);
    live(home)->remove();
    // The contact has to be seen to end before the zombie runs on, so the game is stepped after
    // the removal.
    game.frames(2);
    EXPECT_EQ(live(z)->animator->lastTrigger, "StartRunTrigger");
}

}  // namespace
}  // namespace hg::game
