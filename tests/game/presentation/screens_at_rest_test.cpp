// The game's still screens rest: once what they show has settled, a window draws and
// presents nothing new until something changes, and a run draws every frame. Counted on
// the headless backend, which judges each frame as the window does (screen_rest.hpp).
#include <gtest/gtest.h>

#include "game/presentation/figures.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/billing.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

class ScreensAtRest : public ::testing::Test {
protected:
    ScreensAtRest() {
        registerFigures(figures);
        game.backend().watchRest(figures);
    }
    // Frames drawn among the next `n`.
    std::uint64_t drawnIn(int n) {
        const std::uint64_t before = game.backend().rest().framesDrawn();
        game.frames(n);
        return game.backend().rest().framesDrawn() - before;
    }
    void press(const char* name) { ASSERT_TRUE(game.engine().press(game.object(name))) << name; }
    // The middle of an object's UI rect, in screen pixels.
    Vec2 middleOf(const char* name) {
        float x, y, w, h;
        game.engine().uiRect(game.object(name), x, y, w, h);
        return {x + w * 0.5f, y + h * 0.5f};
    }
    // A run started and lost: the home falls, and the game-over screen's count-up runs.
    void loseRun() {
        game.loadScene(1);
        game.frames(2);
        press("ButtonStartGame");
        game.run(75);
        ASSERT_EQ(game.scene().find("Home"), nullptr) << "the home still stands";
    }

    // From a run's pause into the shop, then its crystal panel, each given time to settle.
    void openCrystalPanel() {
        game.loadScene(1);
        game.frames(2);
        press("ButtonStartGame");
        game.frames(60);
        press("ButtonPause");
        press("ButtonPauseGoToUp");
        game.frames(60);
        ASSERT_EQ(drawnIn(300), 0u) << "the shop is still";
        press("CristalCounter");
        game.frames(60);
    }

    Figures figures;
    HouseBilling billing;  // the crystal panel sells crystals, as the window's does
    test::TestGame game{{}, 1, &billing};
};

TEST_F(ScreensAtRest, TheTitleRestsOnceDrawnAndWakesInTheFrameOfATouch) {
    game.loadScene(0);
    EXPECT_GT(drawnIn(30), 0u);
    EXPECT_EQ(drawnIn(300), 0u) << "the title screen is still";
    // A finger on PLAY shows it pressed in the very next frame, and lifting it elsewhere shows it up again.
    game.engine().touchDown(middleOf("ButtonPlay"));
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(drawnIn(30), 0u);
    game.engine().touchMove({10, 10});
    EXPECT_EQ(drawnIn(1), 1u);
    game.engine().touchUp();
    EXPECT_EQ(drawnIn(30), 0u);
}

TEST_F(ScreensAtRest, TheSoundSwitchIsDrawnWhenTapped) {
    game.loadScene(0);
    game.frames(30);
    ASSERT_EQ(drawnIn(60), 0u);
    press("ButtonSoundScene0");
    EXPECT_EQ(drawnIn(1), 1u) << "the switch's new picture";
    EXPECT_EQ(drawnIn(60), 0u);
}

TEST_F(ScreensAtRest, ARunDrawsEveryFrameAndItsPauseRests) {
    game.loadScene(1);
    game.frames(30);
    EXPECT_EQ(drawnIn(120), 0u) << "the start screen holds the field still";
    EXPECT_FALSE(game.backend().rest().keepAwake()) << "the screen may sleep on a still screen";
    press("ButtonStartGame");
    EXPECT_EQ(drawnIn(600), 600u) << "a run draws every frame";
    EXPECT_TRUE(game.backend().rest().keepAwake()) << "a run keeps the screen awake";
    press("ButtonPause");
    game.frames(60);
    EXPECT_EQ(drawnIn(300), 0u) << "the pause screen is still";
    EXPECT_FALSE(game.backend().rest().keepAwake());
    press("ButtonResume");
    EXPECT_EQ(drawnIn(120), 120u) << "the run goes on at once";
    EXPECT_TRUE(game.backend().rest().keepAwake());
}

TEST_F(ScreensAtRest, TheShopAndTheCrystalPanelRest) {
    openCrystalPanel();
    EXPECT_EQ(drawnIn(300), 0u) << "the crystal panel is still";
}

// The purchase sheet is the billing service's, not the scene's: opened over the resting
// crystal panel it is drawn at once, a finger on BUY shows, and it rests in turn.
TEST_F(ScreensAtRest, ThePurchaseSheetIsDrawnOverTheRestingCrystalPanel) {
    openCrystalPanel();
    ASSERT_EQ(drawnIn(300), 0u) << "the crystal panel is still";
    press("ButtonCristalSale");
    ASSERT_TRUE(game.engine().purchaseSheet());
    EXPECT_EQ(drawnIn(1), 1u) << "the sheet shows in the frame it opened";
    EXPECT_EQ(drawnIn(300), 0u) << "the sheet is still";
    const PixelRect buy = purchaseConfirmButton(game.engine().screenSize());
    game.engine().touchDown({buy.x + buy.w * 0.5f, buy.y + buy.h * 0.5f});
    EXPECT_EQ(drawnIn(1), 1u) << "BUY shows pressed at once";
    game.engine().touchUp();
    EXPECT_GT(drawnIn(2), 0u) << "the panel is drawn again without the sheet";
    EXPECT_FALSE(game.engine().purchaseSheet());
}

TEST_F(ScreensAtRest, GameOverRestsOnceItsCountUpHasEnded) {
    loseRun();
    // The field beneath made still: no more walkers come, those there are gone.
    game.object("Spawner").remove();
    for (Handle h : game.scene().objects())
        if (GameObject* o = game.scene().get(h); o && !o->isTemplate() && o->body) o->remove();
    game.frames(1);
    // The count-up of the run's score is drawn as it counts, then the screen rests.
    EXPECT_GT(drawnIn(600), 0u);
    EXPECT_EQ(drawnIn(300), 0u) << "the game-over screen is still";
    EXPECT_FALSE(game.backend().rest().keepAwake());
    // PLAY AGAIN: the next run starts at once, and draws every frame.
    press("ButtonContinue");
    game.frames(2);
    EXPECT_EQ(drawnIn(120), 120u);
}

}  // namespace
}  // namespace hg::game
