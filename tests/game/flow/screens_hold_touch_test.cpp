// The game scene's full-screen screens hold the finger: a tap on the start, pause or
// game-over screen never reaches a button of the run beneath it, while the buttons
// drawn above every screen still answer; nor does a finger on a screen steer or fire
// the gun.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/defences/home.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "platform/core/object.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// A screen of the game scene and the way to bring it up once that scene is loaded.
struct Screen {
    const char* name;
    std::function<void(test::TestGame&)> open;
};

// A tap on one button while the screen is up, and whether that button may answer.
struct ScreenTap {
    Screen screen;
    const char* button;
    bool answers;
};

class OnTheGameScene : public ::testing::Test {
protected:
    // A tap in the middle of the button, as a finger would make it.
    void tapOn(const std::string& name) {
        float x, y, w, h;
        // The button's rectangle is asked from the engine, so the tap follows the layout. Press
        // and release each get a frame of their own, so the game sees the finger down before it
        // lifts.
        game.engine().uiRect(*test::anyObject(game.scene(), name), x, y, w, h);
        game.engine().touchDown({x + w / 2, y + h / 2});
        game.frames(1);
        game.engine().touchUp();
        game.frames(1);
    }
    // Looks through the whole trace. The screens are opened by calling handlers and not by
    // tapping, so the test's own tap is the only one made before this is asked.
    bool clicked(const std::string& name) {
        for (const Json& j : game.trace({"fire"}))
            if (j["object"] == name && j["event"] == "onClick") return true;
        return false;
    }

    test::TestGame game;
};

class ScreensHoldTouch : public OnTheGameScene, public ::testing::WithParamInterface<ScreenTap> {};

TEST_P(ScreensHoldTouch, OnlyButtonsAboveTheScreenAnswer) {
    const ScreenTap c = GetParam();
    game.loadScene(1);
    game.frames(1);
    c.screen.open(game);
    // Enough to buy anything, so a tap that got through would show.
    ScoreInGame::scoreInGame = 10000;
    const float scale = game.engine().timeScale();
    ASSERT_TRUE(test::anyObject(game.scene(), c.screen.name)->activeInHierarchy());
    tapOn(c.button);
    EXPECT_EQ(clicked(c.button), c.answers);
    // A tap that must not answer may change nothing: the screen stays up, the time scale stays as
    // it was and no barrier stands.
    if (!c.answers) {
        EXPECT_TRUE(test::anyObject(game.scene(), c.screen.name)->activeInHierarchy());
        EXPECT_EQ(game.engine().timeScale(), scale);
        EXPECT_EQ(game.scene().countTag("Barrier"), 0u);
    }
}

// The game scene begins with this screen up, so there is nothing to do.
const Screen kStart{"StartScreen", [](test::TestGame&) {}};
// The run has to be started first, or the start screen would be up as well.
const Screen kPause{"PauseScreen", [](test::TestGame& g) {
                        g.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
                        g.frames(2);
                        g.call("GameManagerPause", "Pause", "ActivateButtonOpenPause");
                    }};
const Screen kWasted{"WastedScreen", [](test::TestGame& g) {
                         g.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
                         g.frames(2);
                         g.call("Home", "HomeAttack", "DeathHomeBeforeBossFour");
                         // Two seconds outlast the 1.5 s delay before the screen opens.
                         g.run(2.0);
                     }};
const Screen kCristalPanel{"CristalPanel", [](test::TestGame& g) {
                               g.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
                               g.frames(2);
                               g.call("GameManagerCristalPanel", "OpenCloseCristal", "ActiveButtonOpenCristal");
                           }};

// ButtonSound is the one that answers over each screen; CristalCounter is held back while the
// panel is open. Screen and button together form the test name, so a pair may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Taps, ScreensHoldTouch,
    ::testing::Values(ScreenTap{kStart, "ButtonPause", false}, ScreenTap{kStart, "ButtonBuyBarrier", false},
                      ScreenTap{kStart, "ResetButton", false}, ScreenTap{kStart, "ButtonSound", true},
                      ScreenTap{kPause, "ButtonPause", false}, ScreenTap{kPause, "ButtonBuyBarrier", false},
                      ScreenTap{kPause, "ButtonSound", true},
                      ScreenTap{kWasted, "ButtonPause", false}, ScreenTap{kWasted, "ButtonBuyBarrier", false},
                      ScreenTap{kWasted, "ButtonSound", true},
                      ScreenTap{kCristalPanel, "ButtonBuyLastChance", false},
                      ScreenTap{kCristalPanel, "CristalCounter", false}, ScreenTap{kCristalPanel, "ButtonSound", true}),
    [](const auto& test) { return std::string(test.param.screen.name) + "_" + test.param.button; });

// A screen and its way out. The game-over screen has no row among the cases: the gun is hidden
// while it is up.
struct ScreenLeft {
    Screen screen;
    const char* leave;  // the screen's button that takes the player back to the run
};

class ScreensHoldTheGun : public OnTheGameScene, public ::testing::WithParamInterface<ScreenLeft> {};

TEST_P(ScreensHoldTheGun, AFingerOnAScreenNeverMovesTheGunNorItsTapOnTheWayOut) {
    game.loadScene(1);
    game.frames(1);
    GetParam().screen.open(game);
    game.frames(1);
    const float x = game.object("Killer").position().x;
    // The finger goes down at x 620 and moves to 80 with frames in between, a swipe that would
    // drag the gun along if the screen let it through.
    game.engine().touchDown({620, 1000});
    game.frames(5);
    game.engine().touchMove({80, 1000});
    game.frames(5);
    game.engine().touchUp();
    game.frames(1);
    EXPECT_FLOAT_EQ(game.object("Killer").position().x, x);
    // Leaving is itself a tap. The gun must not take that finger as its own once the screen is
    // gone: it stays at x and no bullet is in the scene.
    tapOn(GetParam().leave);
    ASSERT_FALSE(test::anyObject(game.scene(), GetParam().screen.name)->activeInHierarchy());
    EXPECT_FLOAT_EQ(game.object("Killer").position().x, x);
    EXPECT_EQ(game.scene().countTag("Bullet"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensHoldTheGun,
                         ::testing::Values(ScreenLeft{kStart, "ButtonStartGame"}, ScreenLeft{kPause, "ButtonResume"},
                                           ScreenLeft{kCristalPanel, "ButtonCristalBack"}),
                         [](const auto& test) { return std::string(test.param.screen.name); });

}  // namespace
}  // namespace hg::game
