// The whole loop on the game's own scenes: the start scene, the game scene's start
// screen, a lost run, the game-over screen and back into a new run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/defences/killer.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override { game = std::make_unique<test::TestGame>(); }

    Scene& scene() { return game->engine().scene(); }
    Engine& engine() { return game->engine(); }
    void press(const char* button) {
        ASSERT_TRUE(engine().press(game->object(button))) << button;
        // The frame after the press lets its effects take hold: after ButtonPlay the scene index
        // is already 1.
        game->frames(1);
    }
    // False as well for an object that is missing or whose parent is hidden.
    bool shown(const char* name) {
        GameObject* o = test::anyObject(scene(), name);
        return o && o->activeInHierarchy();
    }
    // From the start scene into a running game: PLAY alone starts the run.
    void play() {
        engine().loadSceneNow(0);
        game->frames(2);
        press("ButtonPlay");
        ASSERT_EQ(engine().sceneIndex(), 1);
        game->frames(2);
        ASSERT_FALSE(shown("StartScreen"));
        ASSERT_EQ(engine().timeScale(), 1.0f);
    }
    void loseTheRun() {
        game->call("Home", "HomeAttack", "DeathHomeBeforeBossFour");
        // 100 frames are about 1.67 s, enough for the 1.5 s between the fall and the game-over
        // screen.
        game->frames(100);
    }

    std::unique_ptr<test::TestGame> game;
};

// The buttons pressed from the game-over screen into the next run: the upgrades
// lead through the shop, whose close comes back to the game-over screen.
struct GameOverWay {
    const char* name;
    std::vector<const char*> presses;
};

class GameOverButtons : public SceneFlowTest, public ::testing::WithParamInterface<GameOverWay> {};

TEST_P(GameOverButtons, LeadFromALostRunStraightIntoTheNextOne) {
    play();
    EXPECT_FALSE(shown("StartScreen"));
    ASSERT_EQ(scene().countTag("Home"), 1u);
    EXPECT_TRUE(shown("ProgressBarHealthHomeContaner"));
    // A score of 70 in this run must be stored as the high score at the fall and be back at 0 when
    // the next run starts.
    ScoreInGame::scoreInWasted = 70;

    loseTheRun();
    EXPECT_TRUE(shown("WastedScreen"));
    EXPECT_FALSE(shown("Killer"));
    EXPECT_FALSE(shown("ProgressBarHealthHomeContaner"));
    EXPECT_EQ(game->store().getInt("SaveHighScoreInWasted"), 70);

    for (const char* button : GetParam().presses) {
        // Each button has to be visible before it is pressed, so the screens must follow one
        // another: in ThroughTheShop, ButtonContinue at the end shows that closing the shop led
        // back to the game-over screen.
        ASSERT_TRUE(shown(button)) << button;
        press(button);
    }
    EXPECT_EQ(engine().sceneIndex(), 1);
    // These checks tell a game already running, with time at 1 and the gun back, from one that
    // waits on its start screen.
    game->frames(2);
    EXPECT_FALSE(shown("StartScreen"));
    EXPECT_FALSE(shown("WastedScreen"));
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_EQ(scene().countTag("Home"), 1u);
    EXPECT_TRUE(shown("Killer"));
    EXPECT_EQ(ScoreInGame::scoreInWasted, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GameOverButtons,
    ::testing::Values(GameOverWay{"ThroughTheShop", {"ButtonGoToUp", "ButtonCloseStoreUp", "ButtonContinue"}},
                      GameOverWay{"PlayAgain", {"ButtonContinue"}}),
    [](const ::testing::TestParamInfo<GameOverWay>& test) { return std::string(test.param.name); });

TEST_F(SceneFlowTest, PauseButtonsHoldTheGameAndTheGun) {
    play();
    press("ButtonPause");
    EXPECT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(shown("PauseScreen"));
    // Time standing still is not the whole pause: the gun keeps a flag of its own, which the
    // buttons raise and lower.
    EXPECT_TRUE(game->object("Killer").get<MoveKiller>()->activePause);
    press("ButtonResume");
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_FALSE(game->object("Killer").get<MoveKiller>()->activePause);
}

TEST_F(SceneFlowTest, BarrierButtonPaysAndPlacesTheWallBetweenTheGunAndTheField) {
    play();
    // 130 pays the barrier's price of 100 and leaves 30; both the score and its text must show it.
    ScoreInGame::scoreInGame = 130;
    press("ButtonBuyBarrier");
    EXPECT_EQ(ScoreInGame::scoreInGame, 30);
    // The wall is placed 1 s after the purchase, so 61 frames are run before it is counted.
    game->frames(61);
    ASSERT_EQ(scene().countTag("Barrier"), 1u);
    const float barrierY = scene().withTag("Barrier").front()->position().y;
    EXPECT_GT(barrierY, game->object("Killer").position().y);
    EXPECT_EQ(game->object("TextScoreInGame").ui->text, "30");
}

}  // namespace
}  // namespace hg::game
