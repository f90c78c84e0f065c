// The shop on the game's own scene: reached from the pause and the game-over
// screens, holding the game still while open, and every row readable and tappable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/defences/barrier.hpp"
#include "game/defences/blade_towers.hpp"
#include "game/defences/weapon_salvos.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/economy/upgrades.hpp"
#include "game/progress/damage_values.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

class StoreUpTest : public ::testing::Test {
public:
    void SetUp() override {
        game = std::make_unique<test::TestGame>();
        game->loadScene(1);
        game->frames(2);
        press("ButtonStartGame");
    }
    Engine& engine() { return game->engine(); }
    void press(const char* button) {
        GameObject* o = test::anyObject(engine().scene(), button);
        ASSERT_TRUE(o && engine().press(*o)) << button;
        game->frames(1);
    }
    bool shown(const char* name) {
        GameObject* o = test::anyObject(engine().scene(), name);
        return o && o->activeInHierarchy();
    }
    std::string text(const char* name) { return test::anyObject(engine().scene(), name)->ui->text.value_or(""); }

    std::unique_ptr<test::TestGame> game;
};

TEST_F(StoreUpTest, FromThePauseTheShopHoldsTheGameAndItsCloseResumesTheRun) {
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    EXPECT_TRUE(shown("StoreUp"));
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(engine().timeScale(), 0.0f);
    EXPECT_TRUE(OpenCloseStoreUp::bollOpenUp);
    press("ButtonCloseStoreUp");
    EXPECT_FALSE(shown("StoreUp"));
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(engine().timeScale(), 1.0f);
    EXPECT_FALSE(OpenCloseStoreUp::bollOpenUp);
}

TEST_F(StoreUpTest, FromTheGameOverScreenTheShopOpensOverItAndClosesBackToIt) {
    game->call("Home", "HomeAttack", "DeathHomeBeforeBossFour");
    game->frames(100);
    ASSERT_TRUE(shown("WastedScreen"));
    press("ButtonGoToUp");
    EXPECT_TRUE(shown("StoreUp"));
    EXPECT_EQ(engine().timeScale(), 0.0f);
    press("ButtonCloseStoreUp");
    EXPECT_FALSE(shown("StoreUp"));
    EXPECT_TRUE(shown("WastedScreen"));
}

// Leaving the game while the shop is open: over a run, the pause opens under the
// shop and closing the shop comes back to it, still paused; over the game-over
// screen there is no run to pause and closing goes back to that screen.
struct ShopFocusCase {
    const char* name;
    void (*open)(StoreUpTest&);
    const char* under;  // the screen the shop closes back to
    bool pauseUnder;
};

class FocusLostInTheShop : public StoreUpTest, public ::testing::WithParamInterface<ShopFocusCase> {};

TEST_P(FocusLostInTheShop, ComesBackToTheShopAndClosesToTheScreenUnderIt) {
    const ShopFocusCase& c = GetParam();
    c.open(*this);
    ASSERT_TRUE(shown("StoreUp"));
    engine().focusLost();
    game->frames(30);  // back in the game
    EXPECT_TRUE(shown("StoreUp"));
    EXPECT_EQ(shown("PauseScreen"), c.pauseUnder);
    EXPECT_EQ(engine().timeScale(), 0.0f);
    press("ButtonCloseStoreUp");
    EXPECT_FALSE(shown("StoreUp"));
    EXPECT_TRUE(shown(c.under));
    EXPECT_EQ(engine().timeScale(), c.pauseUnder ? 0.0f : 1.0f) << "nothing runs under the pause screen";
    if (c.pauseUnder) {
        press("ButtonResume");
        EXPECT_FALSE(shown("PauseScreen"));
        EXPECT_EQ(engine().timeScale(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(StoreUp, FocusLostInTheShop,
                         ::testing::Values(ShopFocusCase{"FromThePause",
                                                         [](StoreUpTest& shop) {
                                                             shop.press("ButtonPause");
                                                             shop.press("ButtonPauseGoToUp");
                                                         },
                                                         "PauseScreen", true},
                                           ShopFocusCase{"FromTheGameOverScreen",
                                                         [](StoreUpTest& shop) {
                                                             shop.game->call("Home", "HomeAttack",
                                                                          "DeathHomeBeforeBossFour");
                                                             shop.game->frames(100);
                                                             shop.press("ButtonGoToUp");
                                                         },
                                                         "WastedScreen", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A tap on either price buys, and the balances and the price show it at once.
struct Tap {
    const char* name;
    int* balance;
    const char* button;
    const char* price;
    std::vector<const char*> balanceTexts;  // the shop's own first
    const char* key;                        // where the balance is stored
    int before, after;
    const char* nextPrice;
};

class TapOnAPrice : public StoreUpTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(TapOnAPrice, BuysAndTheBalanceAndPriceShowAtOnce) {
    const Tap& c = GetParam();
    *c.balance = c.before;
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    EXPECT_EQ(text(c.balanceTexts.front()), std::to_string(c.before)) << "the balance as it is when the shop opens";
    const int before = DamageBullet::damageBullet;
    press(c.button);
    EXPECT_EQ(*c.balance, c.after);
    EXPECT_EQ(game->store().getInt(c.key), c.after);
    for (const char* shown : c.balanceTexts) EXPECT_EQ(text(shown), std::to_string(c.after)) << shown;
    EXPECT_EQ(text(c.price), c.nextPrice);
    EXPECT_GT(DamageBullet::damageBullet, before);
    EXPECT_EQ(text("ValueDamageBullet"), std::to_string(DamageBullet::damageBullet));
}

INSTANTIATE_TEST_SUITE_P(
    StoreUp, TapOnAPrice,
    ::testing::Values(Tap{"Score", &ScoreInGame::scoreInUp, "ButtonScoreDamageBullet", "PriceDamageBullet",
                          {"TextUpScore"}, "SaveScoreInUp", 120, 70, "100"},
                      // The field's counter, under the shop, shows the spend too.
                      Tap{"Cristals", &TextCristal::countCristal, "ButtonCristalDamageBullet",
                          "PriceCristalDamageBullet", {"TextCristalUp", "TextCristal"}, kCristalKey.data(), 12, 7,
                          "6"}),
    [](const auto& test) { return std::string(test.param.name); });

// Short of crystals nothing is spent or raised, and the button says so by its grey.
TEST_F(StoreUpTest, ACristalPriceOneShortBuysNothingAndItsButtonIsGrey) {
    TextCristal::countCristal = 4;
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    const int before = DamageBullet::damageBullet;
    press("ButtonCristalDamageBullet");
    EXPECT_EQ(TextCristal::countCristal, 4);
    EXPECT_EQ(DamageBullet::damageBullet, before);
    EXPECT_FALSE(game->store().hasKey("SaveCostCristalScoreUpDamageBullet"));
    EXPECT_EQ(text("PriceCristalDamageBullet"), "5");
    const Color grey{0.3f, 0.3f, 0.3f, 1.0f};
    EXPECT_EQ(test::anyObject(engine().scene(), "ButtonCristalDamageBullet")->ui->color, grey);
    EXPECT_NE(test::anyObject(engine().scene(), "ButtonCristalHealthBarrier")->ui->color, grey) << "4 crystals pay for it";
}

// Short of crystals in the shop, the crystal panel opens over it; its BACK returns to
// the shop with the game still held, and the purchase then goes through.
TEST_F(StoreUpTest, ACristalPriceShortOpensTheCristalPanelOverTheShopAndBackReturnsToIt) {
    TextCristal::countCristal = 4;
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    press("ButtonCristalDamageBullet");
    EXPECT_TRUE(shown("CristalPanel"));
    EXPECT_TRUE(shown("StoreUp"));
    EXPECT_EQ(engine().timeScale(), 0.0f);
    EXPECT_EQ(TextCristal::countCristal, 4) << "nothing spent";
    press("ButtonCristalBack");
    EXPECT_FALSE(shown("CristalPanel"));
    EXPECT_TRUE(shown("StoreUp"));
    EXPECT_EQ(engine().timeScale(), 0.0f) << "the shop still holds the game";
    TextCristal::countCristal = 5;
    press("ButtonCristalDamageBullet");
    EXPECT_EQ(TextCristal::countCristal, 0);
    EXPECT_FALSE(shown("CristalPanel"));
}

// Nothing has loaded the value yet in this process (no barrier has stood, no pool
// has spread): what is bought is added to the template's own value, not to nothing.
struct BoughtBeforeLoaded {
    const char* name;
    const char* button;
    const char* key;
    int (*own)(Scene&);
    int (*step)(Scene&);
    int (*value)();
};

class ValueBoughtBeforeItsOwnerLoadedIt : public StoreUpTest,
                                          public ::testing::WithParamInterface<BoughtBeforeLoaded> {};

TEST_P(ValueBoughtBeforeItsOwnerLoadedIt, RaisesTheTemplatesOwn) {
    const BoughtBeforeLoaded& c = GetParam();
    ScoreInGame::scoreInUp = 1000;
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    const int own = c.own(engine().scene());
    const int step = c.step(engine().scene());
    press(c.button);
    EXPECT_EQ(c.value(), own + step);
    EXPECT_EQ(game->store().getInt(c.key), own + step);
}

INSTANTIATE_TEST_SUITE_P(
    StoreUp, ValueBoughtBeforeItsOwnerLoadedIt,
    ::testing::Values(
        BoughtBeforeLoaded{
            "BarrierHealth", "ButtonScoreHealthBarrier", "SaveHealthBarrier",
            [](Scene& s) { return s.findTemplate("Barrier")->get<Barrier>()->defoltHealthBarrier; },
            [](Scene& s) { return test::anyObject(s, "RowHealthBarrier")->get<UpHealthBarrier>()->stepInt; },
            [] { return Barrier::healthBarrier; }},
        BoughtBeforeLoaded{
            "PoolLifetime", "ButtonScoreTimeLifePoison", "SaveTimeLifePoison",
            [](Scene& s) { return s.findTemplate("Poison")->get<TimeLifePoison>()->defoltTimeLifePoison; },
            [](Scene& s) { return test::anyObject(s, "RowTimeLifePoison")->get<UpTimeLifePoison>()->stepInt; },
            [] { return TimeLifePoison::timeFifePoison; }}),
    [](const auto& test) { return std::string(test.param.name); });

// A bought tower charge shortens the left tower's next wait in this scene; the right
// tower keeps its time until the scene loads again, and then reads the stored one.
TEST_F(StoreUpTest, TowerChargeShortensTheLeftWaitAtOnceAndTheRightFromTheNextLoad) {
    ScoreInGame::scoreInUp = 1000;
    auto left = [&] { return test::anyObject(engine().scene(), "TowerSpawners")->get<SpawnTowerLeft>(); };
    auto right = [&] { return test::anyObject(engine().scene(), "TowerSpawners")->get<SpawnTowerRight>(); };
    const float before = SpawnTowerRight::timeRechargeTower;
    ASSERT_EQ(SpawnTowerLeft::timeRechargeTower, before);
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    const float step = test::anyObject(engine().scene(), "RowRechangeTower")->get<UpRechangeTower>()->stepFloat;
    press("ButtonScoreRechangeTower");
    press("ButtonCloseStoreUp");
    EXPECT_FLOAT_EQ(SpawnTowerLeft::timeRechargeTower, before - step);
    EXPECT_FLOAT_EQ(SpawnTowerRight::timeRechargeTower, before);
    EXPECT_FLOAT_EQ(game->store().getFloat("SaveRechargeTower"), before - step);

    for (int f = 0; f < 60 * 60 && !(left()->boolRecharge && right()->boolRecharge); ++f) game->frames(1);
    ASSERT_TRUE(left()->boolRecharge && right()->boolRecharge);
    press("ButtonActivateTowerLeft");
    press("ButtonActivateTowerRigft");
    // Seconds from the two launches (a frame apart) until each side is charged, at 60 frames a second.
    double leftCharged = 0.0, rightCharged = 0.0;
    for (int f = 1; f <= 60 * 60 && !(leftCharged > 0.0 && rightCharged > 0.0); ++f) {
        game->frames(1);
        if (leftCharged == 0.0 && left()->boolRecharge) leftCharged = f / 60.0;
        if (rightCharged == 0.0 && right()->boolRecharge) rightCharged = f / 60.0;
    }
    EXPECT_NEAR(leftCharged, before - step, 0.05);
    EXPECT_NEAR(rightCharged, before, 0.05);

    game->loadScene(1);
    game->frames(2);
    EXPECT_FLOAT_EQ(SpawnTowerRight::timeRechargeTower, before - step);
    EXPECT_FLOAT_EQ(SpawnTowerLeft::timeRechargeTower, before - step);
}

// A time on the shop reads in seconds after its number, as the others do: the
// label names what is raised, the value carries its unit.
struct Shown {
    const char* value;
    const char* label;
    bool seconds;
};

class ShopValue : public StoreUpTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(ShopValue, CarriesItsUnitAfterTheNumber) {
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    const std::string shown = text(GetParam().value);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.ends_with(" s"), GetParam().seconds) << shown;
    EXPECT_EQ(text(GetParam().label).find("(S)"), std::string::npos) << text(GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(StoreUp, ShopValue,
                         ::testing::Values(Shown{"ValueTimeLifePoison", "LabelTimeLifePoison", true},
                                           Shown{"ValueRechangeBullet", "LabelRechangeBullet", true},
                                           Shown{"ValueRechangeTower", "LabelRechangeTower", true},
                                           Shown{"ValueDamageBullet", "LabelDamageBullet", false}),
                         [](const auto& test) { return std::string(test.param.value); });

// On the reference portrait screen every row lies inside the screen, apart from the
// next one and from the close button, and its buttons are a finger's size.
TEST_F(StoreUpTest, EveryRowFitsThePortraitScreenWithFingerSizedButtons) {
    press("ButtonPause");
    press("ButtonPauseGoToUp");
    struct Rect {
        float x, y, w, h;
    };
    auto rect = [&](const std::string& name) {
        Rect r{};
        engine().uiRect(*test::anyObject(engine().scene(), name), r.x, r.y, r.w, r.h);
        return r;
    };
    const Rect screen = rect("StoreUp");
    std::vector<Rect> rows;
    for (Handle h : engine().scene().objects()) {
        GameObject* o = engine().scene().get(h);
        if (o && o->name().starts_with("Row") && o->activeInHierarchy()) rows.push_back(rect(o->name()));
    }
    ASSERT_EQ(rows.size(), 13u);
    rows.push_back(rect("ButtonCloseStoreUp"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Rect& r = rows[i];
        EXPECT_GE(r.x, screen.x);
        EXPECT_LE(r.x + r.w, screen.x + screen.w);
        EXPECT_GE(r.y, screen.y);
        EXPECT_LE(r.y + r.h, screen.y + screen.h);
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_TRUE(r.y + r.h <= rows[j].y || rows[j].y + rows[j].h <= r.y) << "rows " << i << " and " << j;
    }
    const Rect button = rect("ButtonScoreDamageBullet");
    EXPECT_GE(button.h, 0.045f * screen.h) << "about 7 mm on a phone";
    // The sound switch stands over every screen: no price button lies under it.
    const Rect sound = rect("ButtonSound");
    for (Handle h : engine().scene().objects()) {
        GameObject* o = engine().scene().get(h);
        if (!o || !o->activeInHierarchy() || !(o->name().starts_with("ButtonScore") || o->name().starts_with("ButtonCristal")))
            continue;
        const Rect r = rect(o->name());
        EXPECT_TRUE(r.x + r.w <= sound.x || sound.x + sound.w <= r.x || r.y + r.h <= sound.y || sound.y + sound.h <= r.y)
            << o->name() << " under the sound switch";
    }
}

}  // namespace
}  // namespace hg::game
