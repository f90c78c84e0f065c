// Scene values a field's type holds but the game cannot play: counts one frame would
// never finish making, intervals that would act every frame, prices that pay the
// player. Each stops the load, naming the field.
#include <gtest/gtest.h>

#include <string>

#include "platform/loading/scene_loader.hpp"
#include "support/test_game.hpp"

namespace hg::test {
namespace {

// One scene value the load must refuse. The value is kept as JSON text and spliced in as written,
// so a form such as -0.0 reaches the loader unchanged and the message can be checked to repeat it.
struct OutOfRange {
    const char* name;
    const char* cls;
    const char* field;
    const char* value;    // JSON
    const char* message;  // the load's message holds this
};

// Three ranges are probed: counts from 0 to 100, intervals from 0.02 to 3600 and prices from 0 to
// 2147483647. Counts are tried both below and above their range; zero is a legal count but not a
// legal interval.
const OutOfRange kCases[] = {
    {"coins_of_a_boss_by_the_billion", "SpawnCoin", "counCoinBoss", "1000000000", "expected a value from 0 to 100, got 1000000000"},
    {"negative_coins_of_a_boss", "SpawnCoin", "counCoinBoss", "-2", "expected a value from 0 to 100, got -2"},
    {"basic_zombies_kept_by_the_hundred_thousand", "SpawnFirstZombie", "countZombie", "100000",
     "expected a value from 0 to 100, got 100000"},
    {"negative_zombies_kept", "SpawnFirstZombie", "countZombie", "-1", "expected a value from 0 to 100, got -1"},
    {"spawn_interval_of_nothing", "SpawnFirstZombie", "timeSpawnFirstZombie0", "0",
     "expected a value from 0.02 to 3600, got 0"},
    {"spawn_interval_of_negative_nothing", "SpawnFastSecondZombie", "timeSpawnFastSecondZombie2", "-0.0",
     "expected a value from 0.02 to 3600, got -0.0"},
    {"spawn_interval_default_negative", "SpawnBossFirst", "defolttimeSpawnBossFirst", "-5",
     "expected a value from 0.02 to 3600, got -5"},
    {"zombies_inside_a_boss_every_frame", "SpawnFastZombieInsideBossFirst", "timeSpawnFastSecondZombie", "0",
     "expected a value from 0.02 to 3600, got 0"},
    {"a_shooter_firing_every_frame", "ShotFourthZombie", "timeRechargeBullet", "0.001",
     "expected a value from 0.02 to 3600, got 0.001"},
    {"missiles_by_the_million", "SpawnMissileSalvo", "defoltCountMissile", "1000000",
     "expected a value from 0 to 100, got 1000000"},
    {"a_weapon_that_pays", "BuyWeapon_", "costMissile", "-1", "expected a value from 0 to 2147483647, got -1"},
    {"a_laser_at_the_least_integer", "BuyWeapon_", "costLastChance", "-2147483648",
     "expected a value from 0 to 2147483647, got -2147483648"},
    {"an_upgrade_that_pays", "UpDamageBullet", "costScoreUpDamageBullet", "-10",
     "expected a value from 0 to 2147483647, got -10"},
    {"an_upgrade_that_pays_crystals", "UpDamageBullet", "costCristalUpDamageBullet", "-1",
     "expected a value from 0 to 2147483647, got -1"},
};

class GameFieldRanges : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(GameFieldRanges, StopTheLoadNamingTheField) {
    const OutOfRange& c = GetParam();
    TestGame game;
    // The scene has one object with one behaviour that sets one field. For negative_zombies_kept
    // the text is {"objects": [{"name": "A", "behaviours": {"SpawnFirstZombie": {"countZombie":
    // -1}}}]}.
    const std::string scene = std::string(R"({"objects": [{"name": "A", "behaviours": {")") + c.cls + R"(": {")" +
                              c.field + R"(": )" + c.value + "}}}]}";
    try {
        game.loadText(scene);
        // Reached only when loadText returns. An exception other than LoadError passes the catch
        // below and fails the test as well.
        FAIL() << "the load went through";
    } catch (const LoadError& e) {
        // The path leads to the very field, as in objects["A"].SpawnFirstZombie.countZombie:
        // expected a value from 0 to 100, got -1. It is searched for as a part of the message, so
        // text around it does not matter.
        const std::string expected = std::string(R"(objects["A"].)") + c.cls + "." + c.field + ": " + c.message;
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Game, GameFieldRanges, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::test
