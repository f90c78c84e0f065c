// The parts of the enemy protocol that the jumping, shooting and exploding zombies
// vary: the death routine's trigger and the moment of its sound, and the level handlers.
#include "game/enemies/enemy_protocol.hpp"

#include <gtest/gtest.h>

#include "game/enemies/enemy_field.hpp"
#include "game/enemies/exploding_zombie.hpp"
#include "game/enemies/jumping_zombie.hpp"
#include "game/enemies/shooting_zombies.hpp"

namespace hg::game {
namespace {

struct DeathCase {
    const char* tpl;
    const char* trigger;  // "" for none
    double soundAt;       // fraction of the death wait at which the death sound plays
    int reward;
};

class DeathRoutine : public EnemyField, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathRoutine, PlaysItsTriggerAndSoundThenReportsOnceAndGoesAfterTheWait) {
    const DeathCase c = GetParam();
    // Below every stop height, so shooters stand still where they are.
    const Handle z = spawn(c.tpl, {0, -2.0f, 0});
    game.frames(2);
    const float wait = enemy(z).timeAnimatedDeath;
    kill(z);
    game.frames(3);
    ASSERT_EQ(soundTimes("hit").size(), 1u);
    const double hitAt = soundTimes("hit")[0];
    EXPECT_EQ(live(z)->animator->lastTrigger, c.trigger);
    game.run(wait * 0.5 + 0.1);
    ASSERT_NE(live(z), nullptr);
    game.run(wait * 0.5);
    EXPECT_EQ(live(z), nullptr);
    const auto deaths = soundTimes("death");
    ASSERT_EQ(deaths.size(), 1u);
    // Waits end at the first frame at or after their time.
    EXPECT_GE(deaths[0] - hitAt, c.soundAt * wait - 1e-6);
    EXPECT_LE(deaths[0] - hitAt, c.soundAt * wait + 1.0 / 60.0 + 1e-6);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), c.reward);
    EXPECT_EQ(game.scene().countTag("Coin"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathRoutine,
                         ::testing::Values(DeathCase{"FastSecondZombie", "StartDeathTrigger", 0.0, 15},
                                           DeathCase{"ShotFourthZombie", "DeathTrigger", 0.0, 20},
                                           DeathCase{"ShotFourthZombieEvents1", "DeathTrigger", 0.0, 20},
                                           DeathCase{"ShotFourthZombieEvents2", "", 0.5, 20},
                                           DeathCase{"ShotFourthZombieEvents3", "", 0.5, 20},
                                           DeathCase{"BombFivsZombie", "DeathTrigger", 0.5, 25}),
                         [](const auto& c) { return std::string(c.param.tpl); });

struct LevelCase {
    const char* cls;
    const char* handler;
    const char* key;
    float levelHealth;
};

class LevelHealth : public EnemyField, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelHealth, StoreTheLevelsHealthWhereEveryLaterZombieStarts) {
    const LevelCase c = GetParam();
    game.call(std::string("@") + c.cls, c.cls, c.handler);
    EXPECT_FLOAT_EQ(game.store().getFloat(c.key), c.levelHealth);

    // A later launch starts from the stored value, not the default: one bullet shows it.
    test::TestGame later({{c.key, StoredValue{StoredType::Float, 0, c.levelHealth}}});
    later.loadText(kEnemyField);
    later.frames(1);
    GameObject& z = later.instantiate(std::string("@") + c.cls, {0, -2.0f, 0});
    later.frames(1);
    DamageMissile::damsgeMissile = static_cast<int>(c.levelHealth) - 1;
    later.instantiate("@Missile", z.position());
    later.frames(3);
    EXPECT_FALSE(static_cast<EnemyProtocol&>(*z.behaviours().front()).boolStopMove);
    DamageMissile::damsgeMissile = 1;
    later.instantiate("@Missile", z.position());
    later.frames(3);
    EXPECT_TRUE(static_cast<EnemyProtocol&>(*z.behaviours().front()).boolStopMove);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelHealth,
    ::testing::Values(
        LevelCase{"FastSecondZombie", "OnChangeHealthFastSecondZombie_1_", "SaveHealthFastSecondZombie", 110},
        LevelCase{"FastSecondZombie", "OnChangeHealthFastSecondZombie_4_", "SaveHealthFastSecondZombie", 140},
        LevelCase{"ShotFourthZombie", "OnChangeHealthShotFourthZombie_2_", "SaveHealthShotFourthZombie", 220},
        LevelCase{"BombFivsZombie", "OnChangeHealthBombFivsZombie_3_", "SaveHealthBombFivsZombie", 330}),
    [](const auto& c) { return std::string(c.param.handler); });

}  // namespace
}  // namespace hg::game
