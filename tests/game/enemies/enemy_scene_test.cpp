// The game scene's jumping, shooting and exploding zombies and enemy bullets: one
// template of each class, named after it and tagged as the defences and the gun
// expect, spawners that wait disabled for the boss events, and level changes that
// reach every class with levels.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/progres_game.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

struct TemplateCase {
    const char* name;  // the template, named after its class
    const char* tag;
};

class GameSceneTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(GameSceneTemplates, CarryTheirClassAndTheTagTheOthersCompare) {
    const TemplateCase c = GetParam();
    test::TestGame game;
    game.loadScene(1);
    // The template itself is examined, not an instance, so nothing has to spawn for these checks.
    const GameObject* t = game.scene().findTemplate(c.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tag(), c.tag);
    // The behaviour is looked up by the template's own name, so ShotFourthZombieEvents1 must carry
    // a behaviour of that name even though it shares the tag ShotFourthZombie.
    EXPECT_NE(t->behaviour(c.name), nullptr);
    ASSERT_TRUE(t->body.has_value());
    EXPECT_TRUE(t->body->circle);
    EXPECT_FALSE(t->body->trigger);
}

// Cases are named by template, not by tag: four of them share the tag ShotFourthZombie, and gtest
// needs distinct names.
INSTANTIATE_TEST_SUITE_P(
    Classes, GameSceneTemplates,
    ::testing::Values(TemplateCase{"FastSecondZombie", "FastSecondZombie"},
                      TemplateCase{"ShotFourthZombie", "ShotFourthZombie"},
                      TemplateCase{"ShotFourthZombieEvents1", "ShotFourthZombie"},
                      TemplateCase{"ShotFourthZombieEvents2", "ShotFourthZombie"},
                      TemplateCase{"ShotFourthZombieEvents3", "ShotFourthZombie"},
                      TemplateCase{"BombFivsZombie", "BombFivsZombie"},
                      TemplateCase{"SpeedBulleyShotFourthZombie", "BulletShotFourthZombie"},
                      TemplateCase{"SpeedBulleyBossThird", "BulletBossThird"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GameSceneSpawners, TheOtherZombiesSpawnersWaitDisabledAndSpawnTheirKindOnceEnabled) {
    test::TestGame game;
    game.loadScene(1);
    game.frames(2);
    GameObject& spawner = game.object("Spawner");
    for (const char* cls : {"SpawnFastSecondZombie", "SpawnShotFourthZombie", "SpawnBombFivsZombie"}) {
        SCOPED_TRACE(cls);
        Behaviour* b = spawner.behaviour(cls);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->enabled());
        // The check comes first, because after this line it would no longer show how the scene
        // leaves the spawner.
        b->setEnabled(true);
    }
    // The scale is set to 1 so that the ten seconds below pass at normal speed, whatever scale the
    // scene has after loading.
    game.engine().setTimeScale(1.0f);
    game.run(10.0);
    EXPECT_GE(game.scene().countTag("FastSecondZombie"), 1u);
    EXPECT_GE(game.scene().countTag("ShotFourthZombie"), 1u);
    EXPECT_GE(game.scene().countTag("BombFivsZombie"), 1u);
}

TEST(GameSceneLevels, EveryLevelChangeReachesTheOtherZombiesAndTheirSpawners) {
    test::TestGame game;
    game.loadScene(1);
    game.frames(2);
    GameObject& counter = game.object("GameManagerProgresGame");
    auto& progress = *counter.get<ProgresGame>();
    const Event* events[] = {&progress.ChangeLevel_1_2_Event, &progress.ChangeLevel_2_3_Event,
                             &progress.ChangeLevel_3_4_Event};
    // Three healths, then three spawn waits: the check below tells them apart by index, k < 3
    // being health, so a new key has to keep this split.
    const char* keys[] = {"SaveHealthFastSecondZombie", "SaveHealthShotFourthZombie", "SaveHealthBombFivsZombie",
                          "SaveTimeSpawnFastSecondZombie", "SaveTimeSpawnShotFourthZombie",
                          "SaveTimeSpawnBombFivsZombie"};
    // Zero stands for no earlier level, so the first event only records its values and the next
    // two are compared with the level before.
    float previous[6] = {};
    for (const Event* e : events) {
        // The keys are cleared before each event, so finding one afterwards proves that this event
        // stored it and not the one before.
        for (const char* key : keys) game.store().deleteKey(key);
        game.engine().dispatch([&] { game.scene().fire(progress, *e, "level change"); });
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(keys[k]);
            ASSERT_TRUE(game.store().hasKey(keys[k]));
            const float v = game.store().getFloat(keys[k]);
            // Tougher enemies (more health) and shorter waits at each level.
            if (previous[k] != 0.0f) {
                EXPECT_TRUE(k < 3 ? v > previous[k] : v < previous[k]) << v;
            }
            previous[k] = v;
        }
    }
}

}  // namespace
}  // namespace hg::game
