/*
 * Checks how crystals are spent and gained in the full game scene: buying the last chance, the
 * crystal panel with its rewarded ad and its purchases, and beside them the gift's flight and the
 * coin sound. The fixture starts a run on a chosen store, and the tests press buttons by object
 * name. They then compare the static balance, the stored balance, the panel text and the time
 * scale, which have to agree. The billing service belongs to the fixture and not to the game, so a
 * restart can be played by building a new game on the old one's stored values.
 */
#include "game/economy/crystal_panel.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <optional>
#include <string>

#include "game/defences/lost_run_field.hpp"
#include "game/economy/buy_weapon.hpp"
#include "game/economy/coins.hpp"
#include "game/economy/flying_gift.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

const std::string kCristal(kCristalKey);

StoredValue i32(int v) { return test::storedInt(v); }

// The game scene with a run going, its ads loaded, and the player owning `crystals`.
class CristalPanelTest : public ::testing::Test {
protected:
    void start(int crystals, BillingService* service = nullptr) {
        startWith({{kCristal, i32(crystals)}, {"FirstStartGame", i32(1)}}, service);
        // Confirms that the scene took its balance from the store. Being an ASSERT inside a
        // helper, it ends the helper and not the calling test.
        ASSERT_EQ(TextCristal::countCristal, crystals);
    }
    // The game started (again) on this store, into a run.
    void startWith(std::map<std::string, StoredValue> stored, BillingService* service) {
        // The old game is gone before the new one is built, so two games never share the billing
        // service or the static balance. The map comes by value and so survives this even when it
        // was read from the old game.
        game.reset();
        game.emplace(std::move(stored), 1, service);
        game->loadScene(1);
        game->frames(1);
        game->call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
        game->run(0.5);
    }
    // What a restart keeps: the store, as it was committed.
    std::map<std::string, StoredValue> storedNow() {
        std::map<std::string, StoredValue> stored;
        // Values are copied out, since the store they come from goes away with its game.
        for (const std::string& k : game->store().keys()) stored[k] = *game->store().get(k);
        return stored;
    }
    void press(const std::string& button) {
        // Stops a press that was not accepted and names the button. The frame after it lets the
        // click take effect before the caller looks.
        ASSERT_TRUE(game->engine().press(game->object(button))) << button;
        game->frames(1);
    }
    // Goes by the whole hierarchy, so the panel also counts as closed when a parent of it is
    // inactive.
    bool panelOpen() { return test::anyObject(game->scene(), "CristalPanel")->activeInHierarchy(); }
    // Counts the trace entries for one key since the game was built. The start of a run may have
    // written it too, so callers take a count first and compare with that.
    int storeWritesOf(const std::string& key) {
        int n = 0;
        for (const Json& j : game->trace({"store"})) n += j["key"] == key;
        return n;
    }
    // Read from the scene's own data, so the cases can be given relative to the price and stay
    // right if it changes.
    int laserPrice() { return game->behaviour<BuyWeapon_>("GameManagerBuyWeapon").costLastChance; }

    // Declared before the game, because members are destroyed in reverse order: the game goes
    // first and never holds a service that is already gone.
    HouseBilling billing;  // outlives every game of the test, as a phone's store does
    std::optional<test::TestGame> game;
};

// ---- The last chance, paid in crystals ------------------------------------------

struct LaserCase {
    const char* name;
    // 0 is the smallest balance that must be accepted and -1 the largest that must be refused.
    int moreThanThePrice;  // crystals owned, over the price
    bool bought;
};

class LaserPurchase : public CristalPanelTest, public ::testing::WithParamInterface<LaserCase> {};

TEST_P(LaserPurchase, PaysInCrystalsOrOpensThePanelWithNothingSpent) {
    const LaserCase& c = GetParam();
    start(0);
    const int owned = laserPrice() + c.moreThanThePrice;
    // The price is known once the scene is loaded, so the balance is set afterwards, straight on
    // the static. The store still holds 0 here: in the "more" case it has to go from 0 to 3, which
    // shows that the purchase itself saved the balance.
    TextCristal::countCristal = owned;
    const int writes = storeWritesOf(kCristal);
    press("ButtonBuyLastChance");
    if (c.bought) {
        EXPECT_EQ(TextCristal::countCristal, owned - laserPrice());
        EXPECT_EQ(game->store().getInt(kCristal), owned - laserPrice()) << "stored before the sweep";
        // One frame after the press the crystals are gone but the sweep has not begun; it must
        // appear within the two seconds run below.
        EXPECT_EQ(game->scene().countTag("LastChance"), 0u);
        EXPECT_FALSE(panelOpen());
        EXPECT_EQ(game->engine().timeScale(), 1.0f);
        game->run(2.0);
        EXPECT_EQ(game->scene().countTag("LastChance"), 1u) << "the sweep comes after its delay";
        EXPECT_EQ(game->object("TextCristal").ui->text, std::to_string(owned - laserPrice()));
    } else {
        EXPECT_EQ(TextCristal::countCristal, owned);
        EXPECT_EQ(storeWritesOf(kCristal), writes);
        EXPECT_TRUE(panelOpen());
        EXPECT_EQ(game->engine().timeScale(), 0.0f);
        // The same two seconds in which a paid sweep would appear, so a refused one cannot merely
        // be late.
        game->run(2.0);
        EXPECT_EQ(game->scene().countTag("LastChance"), 0u);
    }
}

// The last argument names each test after its case. Such names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Balances, LaserPurchase,
                         ::testing::Values(LaserCase{"exact", 0, true}, LaserCase{"more", 3, true},
                                           LaserCase{"one_short", -1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Opening and closing --------------------------------------------------------

struct ReturnCase {
    const char* name;
    bool overTheShop;
    float timeScaleAfter;
};

class PanelReturn : public CristalPanelTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PanelReturn, BackResumesPlayButLeavesTheShopStandingStill) {
    const ReturnCase& c = GetParam();
    start(0);
    // The shop holds the game still by itself. Closing the panel over it must therefore leave the
    // time scale at 0 and the shop open, where a panel opened from the run gives back 1.
    if (c.overTheShop) game->call("GameManagerStoreUp", "OpenCloseStoreUp", "ActivateButtonGoToUp");
    press("CristalCounter");
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(game->engine().timeScale(), 0.0f);
    EXPECT_EQ(game->object("TextCristalPanel").ui->text, "0");
    press("ButtonCristalBack");
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(game->engine().timeScale(), c.timeScaleAfter);
    EXPECT_EQ(test::anyObject(game->scene(), "StoreUp")->activeInHierarchy(), c.overTheShop);
}

INSTANTIATE_TEST_SUITE_P(From, PanelReturn,
                         ::testing::Values(ReturnCase{"the_run", false, 1.0f}, ReturnCase{"the_shop", true, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- The three offers -----------------------------------------------------------

struct AdCase {
    const char* name;
    AdOutcome load;
    // Has no effect when the ad fails to load, as there is nothing to watch.
    bool watchedToTheEnd;
    // A multiplier of 0 or 1 on the scene's addShowCristal, not a number of crystals.
    int granted;
};

class PanelAd : public CristalPanelTest, public ::testing::WithParamInterface<AdCase> {};

// Only an ad watched to the end grants crystals; afterwards the panel is still
// there, the game still standing.
TEST_P(PanelAd, GrantsCrystalsOnlyWhenTheAdIsWatchedToTheEnd) {
    const AdCase& c = GetParam();
    // Repeats the steps of startWith() by hand, because the ad outcome has to be set after the
    // game is built and before the scene loads.
    game.emplace(std::map<std::string, StoredValue>{{kCristal, i32(1)}, {"FirstStartGame", i32(1)}});
    game->ads().setOutcome(AdKind::Rewarded, c.load);
    game->loadScene(1);
    game->frames(1);
    game->call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
    game->run(0.5);
    press("CristalCounter");
    press("ButtonCristalShowAd");
    if (c.load == AdOutcome::Load) {
        ASSERT_TRUE(game->engine().adOnScreen());
        // Both cases end with the same close(); what differs is whether the ad's remaining time
        // has run out first. Leaving this out is what makes the ad "closed early".
        if (c.watchedToTheEnd) game->run(game->engine().adPanel()->remaining);
        game->ads().close();
        game->frames(1);
    }
    EXPECT_FALSE(game->engine().adOnScreen());
    const int addShow = game->behaviour<TextCristal>("GameManagerCristal").addShowCristal;
    // Starting from 1 and not 0 tells adding from overwriting: a grant must give 1 + addShow, and
    // a failed or broken-off ad leaves 1.
    EXPECT_EQ(TextCristal::countCristal, 1 + c.granted * addShow);
    EXPECT_EQ(game->store().getInt(kCristal), 1 + c.granted * addShow);
    EXPECT_EQ(game->object("TextCristalPanel").ui->text, std::to_string(1 + c.granted * addShow));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(game->engine().timeScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PanelAd,
                         ::testing::Values(AdCase{"watched", AdOutcome::Load, true, 1},
                                           AdCase{"closed_early", AdOutcome::Load, false, 0},
                                           AdCase{"failed_to_load", AdOutcome::Fail, false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// This build has no billing service: the panel offers no purchase, only what can
// grant crystals here (the rewarded ad), and the way back.
TEST_F(CristalPanelTest, OffersNoPurchaseWithoutABillingService) {
    // With no service passed, start() hands the game a null one, which is what "no billing" means
    // here.
    start(3);
    press("CristalCounter");
    std::vector<std::string> buttons;
    // Looks at direct children alone and keeps the active ones that are buttons. The comparison
    // below also fixes their order, so moving a button in the scene breaks it.
    for (Handle h : game->object("CristalPanel").children())
        if (const GameObject* o = game->scene().get(h); o && o->ui && o->ui->button && o->activeInHierarchy())
            buttons.push_back(o->name());
    EXPECT_EQ(buttons, (std::vector<std::string>{"ButtonCristalShowAd", "ButtonCristalBack"}));
}

// ---- Purchases ---------------------------------------------------------------------

enum class Answer { Ok, Cancel, Fail, Hold, TapBuy, TapCancel };

// The first four answers act on the billing service directly, while TapBuy and TapCancel go
// through touches on the sheet's own buttons, so the layout and hit test are covered as well.
struct PurchaseCase {
    const char* name;
    const char* button;
    Answer answer;
    // Here an absolute number of crystals, unlike the multiplier in AdCase.
    int granted;
};

class PanelPurchase : public CristalPanelTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The sheet opens over the standing game; only a paid confirmation grants, once,
// stored at once; the panel is still there afterwards.
TEST_P(PanelPurchase, GrantsItsCrystalsOnceOnlyWhenPaid) {
    const PurchaseCase& c = GetParam();
    start(3, &billing);
    press("CristalCounter");
    // Taken with the panel already open, so the difference below covers the purchase and nothing
    // from starting the run.
    const int writes = storeWritesOf(kCristal);
    press(c.button);
    ASSERT_TRUE(billing.sheet());
    const SaleCristal& sale = game->behaviour<SaleCristal>("GameManagerCristalPanel");
    const bool chest = std::string(c.button) == "ButtonCristalChest";
    EXPECT_EQ(billing.sheet()->product.title, chest ? sale.chestTitle : sale.saleTitle);
    EXPECT_EQ(billing.sheet()->product.price, chest ? sale.chestPrice : sale.salePrice);
    // Unscaled time keeps running at time scale 0, so its standing still proves more than a pause:
    // the game is not being stepped at all under the sheet.
    const double standing = game->engine().unscaledTime();
    game->frames(10);
    EXPECT_EQ(game->engine().unscaledTime(), standing) << "the game is suspended under the sheet";

    const Vec2 screen = game->engine().screenSize();
    // Touches the middle of a button and holds for one frame before letting go, so that the press
    // is seen in a frame of its own.
    auto tap = [&](const PixelRect& r) {
        const Vec2 p{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        game->engine().touchDown(p);
        game->frames(1);
        game->engine().touchUp();
    };
    switch (c.answer) {
        case Answer::Ok: billing.confirm(PaymentOutcome::Ok); break;
        case Answer::Cancel: billing.cancel(); break;
        case Answer::Fail: billing.confirm(PaymentOutcome::Fail); break;
        case Answer::Hold: billing.confirm(PaymentOutcome::Hold); break;
        case Answer::TapBuy: tap(purchaseConfirmButton(screen)); break;
        case Answer::TapCancel: tap(purchaseCancelButton(screen)); break;
    }
    game->frames(3);
    EXPECT_FALSE(billing.sheet());
    // From 3 crystals, a paid sale gives 3 + 20 = 23 and a paid chest 3 + 60 = 63; the other
    // answers leave 3.
    EXPECT_EQ(TextCristal::countCristal, 3 + c.granted);
    EXPECT_EQ(game->store().getInt(kCristal), 3 + c.granted);
    // Exactly one write for a grant, so a balance saved twice fails even if the sum is right. A
    // purchase that was not paid must not touch the key.
    EXPECT_EQ(storeWritesOf(kCristal) - writes, c.granted ? 1 : 0);
    EXPECT_EQ(game->object("TextCristalPanel").ui->text, std::to_string(3 + c.granted));
    EXPECT_TRUE(panelOpen());
    // A held payment has to stay listed, because it may still be paid and must then be granted.
    EXPECT_EQ(billing.purchases().size(), c.answer == Answer::Hold ? 1u : 0u) << "a paid purchase is finished";
}

INSTANTIATE_TEST_SUITE_P(Answers, PanelPurchase,
                         ::testing::Values(PurchaseCase{"paid", "ButtonCristalSale", Answer::Ok, 20},
                                           PurchaseCase{"chest_paid", "ButtonCristalChest", Answer::Ok, 60},
                                           PurchaseCase{"tapped_buy", "ButtonCristalSale", Answer::TapBuy, 20},
                                           PurchaseCase{"cancelled", "ButtonCristalSale", Answer::Cancel, 0},
                                           PurchaseCase{"tapped_cancel", "ButtonCristalChest", Answer::TapCancel, 0},
                                           PurchaseCase{"refused", "ButtonCristalChest", Answer::Fail, 0},
                                           PurchaseCase{"pending", "ButtonCristalSale", Answer::Hold, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A payment left pending when the game closes is granted once it is paid, in the
// next game, exactly once however often the game starts again.
TEST_F(CristalPanelTest, APendingPurchasePaidAfterARestartGrantsOnce) {
    start(3, &billing);
    press("CristalCounter");
    press("ButtonCristalChest");
    billing.confirm(PaymentOutcome::Hold);
    game->frames(2);
    // storedNow() is evaluated before startWith() drops the old game, so this is the store as the
    // first game left it. The held purchase is not in that map but in the billing service, which
    // lives on.
    startWith(storedNow(), &billing);
    EXPECT_EQ(TextCristal::countCristal, 3) << "nothing lost, nothing granted yet";
    // Pays the purchase held over from the first game; the new game has opened no sheet of its
    // own.
    ASSERT_TRUE(billing.confirm(PaymentOutcome::Ok));
    game->frames(2);
    EXPECT_EQ(TextCristal::countCristal, 63);
    EXPECT_TRUE(billing.purchases().empty());
    // Each round starts on what the round before stored. A purchase granted again would show as 63
    // + 60 = 123.
    for (int restart = 0; restart < 2; ++restart) {
        startWith(storedNow(), &billing);
        game->frames(5);
        EXPECT_EQ(TextCristal::countCristal, 63);
        EXPECT_EQ(game->store().getInt(kCristal), 63);
    }
}

// The game stopped after granting a purchase but before the service learnt it was
// finished: the service hands it again, and the stored purchase number skips it.
TEST_F(CristalPanelTest, APurchaseHandedAgainAfterItsGrantIsSkipped) {
    start(3, &billing);
    press("CristalCounter");
    press("ButtonCristalSale");
    // Held, not paid, so that the purchase stays in the list and its id can be read below.
    billing.confirm(PaymentOutcome::Hold);
    game->frames(2);
    std::map<std::string, StoredValue> stored = storedNow();
    // Writes by hand what a game stopped right after its grant would have left: the balance 3 + 20
    // = 23 together with the id of the purchase it was for. Both are needed; without the id the
    // payment would count as new and give 43.
    stored[kCristal] = i32(23);
    stored["PurchaseGranted"] = i32(billing.purchases().at(0).id);
    startWith(stored, &billing);
    billing.confirm(PaymentOutcome::Ok);
    game->frames(3);
    EXPECT_EQ(TextCristal::countCristal, 23);
    // Skipping the grant is not enough: a purchase left unfinished would be handed over at every
    // start.
    EXPECT_TRUE(billing.purchases().empty()) << "finished all the same";
}

// ---- The gift and the coins in the game scene ------------------------------------

TEST_F(CristalPanelTest, AGiftCrossesTheScreenAndAnUntappedOneIsGoneOnceItHasLeft) {
    start(0);
    const auto gifts = [&] {
        std::size_t n = 0;
        for (Handle h : game->scene().objects())
            if (const GameObject* o = game->scene().get(h); o && o->name() == "FlyingGiftButton") ++n;
        return n;
    };
    // With the interval read from the scene, the checks below fall at interval - 1, interval + 0.5
    // and 2 x interval - 1.5, counted from here. The last one still comes before a second gift is
    // due, even with the half second start() has already run, so 0 means that the first gift has
    // left.
    const float every = game->behaviour<SpawnFlyinfGift>("FlyingGiftSpawner").timeStartSpawnFlyingGift;
    game->run(every - 1.0);
    EXPECT_EQ(gifts(), 0u);
    game->run(1.5);
    EXPECT_EQ(gifts(), 1u);
    game->run(every - 2.0);
    EXPECT_EQ(gifts(), 0u) << "the first gift has flown off and is gone";
}

TEST_F(CristalPanelTest, ACoinReachingTheScoreRingsOnceAndAWalkerPassingTheTopNever) {
    start(0);
    // Sounds are counted from here, as earlier ones stay in the total.
    const std::size_t before = game->audio().timesPlayed("coin");
    game->instantiate("@FirstZombie", {0.0f, 7.0f, 0.0f});
    game->run(3.0);
    // There was no coin in this first half, so any ring would have come from the walker, which was
    // put in above the score's height.
    EXPECT_EQ(game->audio().timesPlayed("coin"), before);
    SpawnCoin::spawnCoinOnePosition = {1.0f, -3.0f};
    game->call("Spawner", "SpawnCoin", "OnSpawnCoinZombie");
    game->run(3.0);
    EXPECT_EQ(game->scene().countTag("Coin"), 0u);
    EXPECT_EQ(game->audio().timesPlayed("coin"), before + 1);
}

}  // namespace
}  // namespace hg::game
