/*
 * Checks two developer shortcuts called by handler name: one raises the kill count, the other
 * spawns a blade from a template. Results are read from the static counter, the label, the store
 * and the scene's objects.
 */
#include <gtest/gtest.h>

#include "game/flow/progres_game.hpp"
#include "game/presentation/developer_shortcuts.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

constexpr const char* kShortcutsScene = R"({
  "objects": [
    {"name": "Cheats", "behaviours": {"NewBehaviourScript": {}, "NewBehaviourScript3": {"TowerLeft": "@Blade"}}},
    {"name": "KillsLabel", "ui": {"text": ""}, "behaviours": {"NewBehaviourScript1": {"text": "KillsLabel"}}}
  ],
  "templates": [{"name": "Blade", "position": [-2.5, -3, 0], "rotation": 90}]
})";

// The jump is in memory only: the label shows it, the store never hears of it.
TEST(DeveloperShortcuts, KillJumpShowsOnTheLabelButIsNotStored) {
    test::TestGame game;
    game.loadText(kShortcutsScene);
    // The counter is static and so outlives any one TestGame; setting it here makes the sum
    // certain: 7 plus two jumps of 50 is 107.
    ProgresGame::countKillsWholGame = 7.0f;
    game.call("Cheats", "NewBehaviourScript", "lkmcel");
    game.call("Cheats", "NewBehaviourScript", "lkmcel");
    game.frames(1);
    EXPECT_EQ(ProgresGame::countKillsWholGame, 107.0f);
    EXPECT_EQ(game.object("KillsLabel").ui->text, "107");
    EXPECT_FALSE(game.store().hasKey("SaveCountKillsWholGame"));
}

TEST(DeveloperShortcuts, BladeDropsWhereItsTemplateStands) {
    test::TestGame game;
    game.loadText(kShortcutsScene);
    game.frames(1);
    game.call("Cheats", "NewBehaviourScript3", "fkd");
    GameObject* blade = nullptr;
    // rfind with position 0 is a starts-with test, so a spawned copy is found even if its name
    // carries a suffix. If several match, the last one is kept.
    for (Handle h : game.scene().objects())
        if (GameObject* o = game.scene().get(h); o && o->name().rfind("Blade", 0) == 0) blade = o;
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->position(), (Vec3{-2.5f, -3.0f, 0.0f}));
    EXPECT_EQ(blade->rotation(), 90.0f);
}

}  // namespace
}  // namespace hg::game
