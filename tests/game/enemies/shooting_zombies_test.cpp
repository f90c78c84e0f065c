/*
 * Runs shooting zombies through the engine and checks where they stop walking, when they fire and
 * what health they start with. A test spawns a zombie from a template, lets game time pass, then
 * reads the live object, the tagged bullets and the recorded sound times. Template values are
 * changed before a spawn, while fields of one zombie are set right after it, before time runs. The
 * timing checks rest on physics steps of 0.02 s seen through frames of 1/60 s.
 */
#include "game/enemies/shooting_zombies.hpp"

#include <gtest/gtest.h>

#include "game/enemies/enemy_field.hpp"

namespace hg::game {
namespace {

class ShootingZombies : public EnemyField {
protected:
    ShootingZombie& shooter(Handle h) { return static_cast<ShootingZombie&>(enemy(h)); }
    std::size_t bullets() { return game.scene().countTag("BulletShotFourthZombie"); }
};

struct StopCase {
    const char* tpl;
    float spawnY;
    float stopY;
};

class StopHeight : public ShootingZombies, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopHeight, WalksDownToJustBelowItsStopHeightAndStandsThereForGood) {
    const StopCase c = GetParam();
    const Handle z = spawn(c.tpl, {0, c.spawnY, 0});
    // The longest walk is from 5 down to 1, 4 units at 2 units a second, so 3 seconds leave even
    // that case about a second of standing still.
    game.run(3.0);
    const float y = live(z)->position().y;
    EXPECT_TRUE(shooter(z).boolStartShot);
    EXPECT_FLOAT_EQ(live(z)->velocity().y, 0.0f);
    EXPECT_LT(y, c.stopY);
    EXPECT_GT(y, c.stopY - 0.1f);  // one step of 2 units a second past it, at most
    game.run(2.0);
    EXPECT_FLOAT_EQ(live(z)->position().y, y);
}

INSTANTIATE_TEST_SUITE_P(Shooters, StopHeight,
                         ::testing::Values(StopCase{"ShotFourthZombie", 4.5f, 2.0f},
                                           StopCase{"ShotFourthZombieEvents1", 5.0f, 3.0f},
                                           StopCase{"ShotFourthZombieEvents2", 5.0f, 2.0f},
                                           StopCase{"ShotFourthZombieEvents3", 5.0f, 1.0f}),
                         [](const auto& c) { return std::string(c.param.tpl); });

// The stop depends on being below the height, not on crossing it: at -1 the zombie is already
// under 2, so it halts before moving and y stays exactly -1.
TEST_F(ShootingZombies, SpawnedBelowItsStopHeightItStopsAtItsFirstStep) {
    const Handle z = spawn("ShotFourthZombie", {0, -1.0f, 0});
    game.frames(2);
    EXPECT_TRUE(shooter(z).boolStartShot);
    EXPECT_FLOAT_EQ(live(z)->velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(live(z)->position().y, -1.0f);
}

struct BoundsCase {
    const char* name;
    float minY;
    float maxY;
};

class RandomStop : public ShootingZombies, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(RandomStop, IsDrawnBetweenTheBoundsAtTheFirstFrame) {
    const BoundsCase c = GetParam();
    // The bounds go on the template so that the copies spawned below already have them when their
    // first frame draws randomY.
    GameObject* tpl = game.scene().findTemplate("ShotFourthZombie");
    tpl->get<ShotFourthZombie>()->minY = c.minY;
    tpl->get<ShotFourthZombie>()->maxY = c.maxY;
    // Starting each extreme at the opposite bound lets the first draw replace both. With equal
    // bounds the spread asked for is 0, so identical draws pass.
    float lowest = c.maxY, highest = c.minY;
    for (int i = 0; i < 40; ++i) {
        const Handle z = spawn("ShotFourthZombie", {static_cast<float>(i % 8) - 4.0f, 6.0f, 0});
        game.frames(1);
        const float y = as<ShotFourthZombie>(z).randomY;
        EXPECT_GE(y, c.minY);
        EXPECT_LE(y, c.maxY);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        live(z)->remove();
    }
    // Spread over the range, not stuck at one end.
    EXPECT_GE(highest - lowest, 0.8f * (c.maxY - c.minY));
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomStop,
                         ::testing::Values(BoundsCase{"Range", 1.0f, 4.0f}, BoundsCase{"EqualBoundsFixTheHeight", 2.5f, 2.5f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ShootingZombies, FiresAfterItsFirstDelayThenEveryRechargeFromBelowItsFeet) {
    const Handle z = spawn("ShotFourthZombie", {1.0f, 0, 0});
    shooter(z).timeRechargeBullet = 1.0f;
    const double spawnedAt = game.engine().gameTime();
    // Shots fall at about 0.24, 1.26 and 2.28 s, with the next due at 3.30, so 2.4 s holds exactly
    // three.
    game.run(2.4);
    const auto shots = soundTimes("shot");
    ASSERT_EQ(shots.size(), 3u);
    // Stopped at the first step, the countdown of 0.2 s runs from the next one: 12 steps in
    // all. Then the recharge counted down in 50 steps and the step that fires: 51 steps.
    // Shots are seen at frames, a 1/60 s apart.
    EXPECT_NEAR(shots[0] - spawnedAt, 0.24, 1.0 / 60.0);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 1.02, 1.0 / 60.0);
    const auto made = game.scene().withTag("BulletShotFourthZombie");
    ASSERT_EQ(made.size(), 3u);
    // The first bullet is about two seconds old by now, so comparing it with the spawn point
    // relies on bullets standing still in this field.
    for (const GameObject* b : made) {
        EXPECT_FLOAT_EQ(b->position().x, 1.0f);
        EXPECT_FLOAT_EQ(b->position().y, -0.5f);
    }
    EXPECT_FLOAT_EQ(shooter(z).newVectorSpawn.y, -0.5f);
    EXPECT_EQ(live(z)->animator->lastTrigger, "AtackTrigger");
    // No step lost to float rounding (1.0 - 50 x 0.02 is not quite 0): the eleventh shot
    // falls at 0.24 + 10 x 1.02 s, not 0.26 + 10 x 1.04.
    game.run(10.54 - game.engine().gameTime() + spawnedAt);
    // The run ends 10.54 s after the spawn: past 10.44, when the eleventh shot is due, but before
    // 10.66, where one lost step per recharge would put it.
    EXPECT_EQ(soundTimes("shot").size(), 11u);
}

TEST_F(ShootingZombies, ShootsOnThroughItsDeathAndStopsForGoodAtItsRemoval) {
    const Handle z = spawn("ShotFourthZombie", {0, 0, 0});
    // A recharge of 0.3 s takes 15 steps plus the firing step, so shots fall near 0.24, 0.56, 0.88
    // and 1.20 s. The kill comes after the first, and the removal before a fifth would be due at
    // 1.52.
    shooter(z).timeRechargeBullet = 0.3f;
    game.run(0.3);
    ASSERT_EQ(soundTimes("shot").size(), 1u);
    kill(z);
    game.frames(1);
    ASSERT_TRUE(enemy(z).boolStopMove);
    const double diedAt = game.engine().gameTime();
    game.run(0.9);
    // The dead keep their death look while they fire.
    EXPECT_EQ(live(z)->animator->lastTrigger, "DeathTrigger");
    game.run(0.2);
    ASSERT_EQ(live(z), nullptr);
    const double goneAt = game.engine().gameTime();
    game.run(2.0);
    int during = 0, after = 0;
    for (double t : soundTimes("shot")) {
        during += t > diedAt && t < goneAt;
        after += t >= goneAt;
    }
    // A shot every 0.32 s through the second of dying, none once gone.
    EXPECT_EQ(during, 3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(game.scene().countTag("BulletShotFourthZombie"), 4u);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), 20);
}

// Gives the class-specific lookup a plain function type, so one case table can serve different
// classes. The object must carry T, since the lookup is dereferenced unchecked.
template <class T>
float healthOf(GameObject& o) {
    return o.get<T>()->health[0];
}

struct VariantCase {
    const char* tpl;
    float templateHealth;
    float (*health)(GameObject&);
};

class EventVariants : public ShootingZombies, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(EventVariants, KeepTheirTemplateHealthWhateverTheLevelOrTheStoredHealth) {
    const VariantCase c = GetParam();
    // Storing 230 first plants a wrong value: a variant that read this key would start at 230
    // instead of its own 50, 60 or 70.
    game.call("@ShotFourthZombie", "ShotFourthZombie", "OnChangeHealthShotFourthZombie_3_");
    ASSERT_FLOAT_EQ(game.store().getFloat("SaveHealthShotFourthZombie"), 230.0f);
    const Handle z = spawn(c.tpl, {0, 0, 0});
    game.frames(2);
    EXPECT_FLOAT_EQ(c.health(*live(z)), c.templateHealth);
    // And no level handler of their own for the scene to bind.
    for (const std::string& h : game.engine().registry().find(c.tpl)->handlerNames())
        EXPECT_EQ(h.find("OnChangeHealth"), std::string::npos) << h;
}

INSTANTIATE_TEST_SUITE_P(
    Variants, EventVariants,
    ::testing::Values(VariantCase{"ShotFourthZombieEvents1", 50, healthOf<ShotFourthZombieEvents1>},
                      VariantCase{"ShotFourthZombieEvents2", 60, healthOf<ShotFourthZombieEvents2>},
                      VariantCase{"ShotFourthZombieEvents3", 70, healthOf<ShotFourthZombieEvents3>}),
    [](const auto& c) { return std::string(c.param.tpl); });

}  // namespace
}  // namespace hg::game
