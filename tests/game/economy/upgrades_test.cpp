/*
 * Runs a table of upgrade classes through one shop row built as JSON text. For a table row,
 * shopScene() writes the scene, open() loads it, sets the upgraded value and runs a frame, and the
 * purchases are then called by their handler names. Results are read back from the static balances
 * and values, the store, the price texts and a recorder that lists events in order. The
 * table-driven tests check the names and the basic arithmetic of each class; the later ones use
 * the first two table rows for edges such as exact balances, price limits, floors, ceilings and
 * button colours.
 */
#include "game/economy/upgrades.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/defences/barrier.hpp"
#include "game/defences/blade_towers.hpp"
#include "game/defences/home.hpp"
#include "game/defences/killer.hpp"
#include "game/defences/weapon_salvos.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/progress/damage_values.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/core/object.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::Recorder;

// Every name of one upgrade as scene data and stored progress spell it, written out
// here rather than taken from the class, so a wrong name in the class shows.
struct Member {
    const char* cls;
    const char* step;
    const char* floor;  // "" but for a recharge
    // The next two are scene fields holding the starting prices, and the two after them are scene
    // fields naming the objects that show those prices.
    const char* costScore;
    const char* costCristal;
    const char* textCostScore;
    const char* textCostCristal;
    // Handler names, looked up on the class in cls. Two rows may share a handler name without
    // clashing because the class tells them apart.
    const char* scorePurchase;
    const char* cristalPurchase;
    // The three store keys: the upgraded value, the next score price and the next crystal price.
    // They must match existing saves letter for letter.
    const char* valueKey;
    const char* costScoreKey;
    const char* costCristalKey;
    // Plain function pointers, because each value is a static member of a different class and some
    // are int, others float. A double carries both through the same tests.
    double (*value)();
    void (*setValue)(double);
};

// Expands to two initialisers, which fill value and setValue of one row; lambdas without captures
// convert to the function pointers. The cast to int cuts the fraction, so setting 0.5 gives 0, and
// the tests count on that.
#define INT_VALUE(owner, member)                                         \
    [] { return static_cast<double>(owner::member); },                   \
        [](double v) { owner::member = static_cast<int>(v); }
// Keeps the fraction, unlike the int form, so setting 0.5 leaves a recharge of 0.5.
#define FLOAT_VALUE(owner, member)                                       \
    [] { return static_cast<double>(owner::member); },                   \
        [](double v) { owner::member = static_cast<float>(v); }

// Uneven spellings here are the names in use and must not be tidied up. damageBullet() and
// rechargeBullet() pick the first two rows by position, so new rows belong at the end.
const Member kMembers[] = {
    {"UpDamageBullet", "addDamageBullet", "", "costScoreUpDamageBullet", "costCristalUpDamageBullet",
     "TextCostScoreUpDamageBullet", "TextCostCristalScoreUpDamageBullet", "ActivateButtonUpDamageBullet",
     "CristalActivateButtonUpDamageBullet", "SaveDamageBullet", "SaveCostScoreUpDamageBullet",
     "SaveCostCristalScoreUpDamageBullet", INT_VALUE(DamageBullet, damageBullet)},
    {"UpRechangeBullet", "addRechargeBullet", "minRechargeBullet", "costScoreUpRechargeBullet",
     "costCristalUpRechargeBullet", "TextCostScoreUpRechargeBullet", "TextCostCristalScoreUpRechargeBullet",
     "ActivateButtonUpDamageBullet", "CristalActivateButtonUpRechargeBullet", "SaveRechargeBullet",
     "SaveCostScoreUpRechargeBullet", "SaveCostCristalScoreUpRechargeBullet",
     FLOAT_VALUE(SpawnBullets, timeRechargeBullet)},
    {"UpDamageCliner", "addDamageCliner", "", "costScoreUpDamageCliner", "costCristalUpDamageCliner",
     "TextCostScoreUpDamageCliner", "TextCostCristalUpDamageCliner", "ActivateButtonUpDamageCliner",
     "CristalActivateButtonUpDamageCliner", "SaveDamageCliner", "SaveCostScoreUpDamageCliner",
     "SaveCostCristalUpDamageCliner", INT_VALUE(DamageCliner, damsgeCliner)},
    {"UpDamageBarrier", "addDamageBarrier", "", "costScoreUpDamageBarrier", "costCristalUpDamageBarrier",
     "TextCostScoreUpDamageBarrier", "TextCostCristalUpDamageBarrier", "ActivateButtonUpDamageBarrier",
     "CristalActivateButtonUpDamageMissile", "SaveDamageBarrier", "SaveCostScoreUpDamageBarrier",
     "SaveCostCristalUpDamageBarrier", INT_VALUE(DamageBarrier, damsgeBarrier)},
    {"UpHealthBarrier", "addHealthBarrier", "", "costScoreUpHealthBarrier", "costCristalUpHealthBarrier",
     "TextCostscoreUpHealthBarrier", "TextCostCristalUpHealthBarrier", "ActivateButtonUpHpBarrier",
     "CristalActivateButtonUpHome", "SaveHealthBarrier", "SaveCostScoreUpHealthBarrier",
     "SaveCostCristalUpHealthBarrier", INT_VALUE(Barrier, healthBarrier)},
    {"UpHealthHome", "addHealthHome", "", "costScoreUpHealthHome", "costCristalUpHealthHome",
     "TextCostscoreUpHealthHome", "TextCostCristalUpHealthHome", "ActivateButtonUpHpHome",
     "CristalActivateButtonUpHome", "SaveHealthHomeUp", "SaveCostScoreUpHealthHome", "SaveCostCristalUpHealthHome",
     INT_VALUE(HomeAttack, health)},
    {"UpDamageMissile", "addDamageMissile", "", "costScoreUpDamageMissile", "costCristalUpDamageMissile",
     "TextCostScoreUpDamageMissile", "TextCostCristalUpDamageMissile", "ActivateButtonUpDamageMissile",
     "CristalActivateButtonUpDamageMissile", "SaveDamageMissile", "SaveCostScoreUpDamageMissile",
     "SaveCostCristalUpDamageMissile", INT_VALUE(DamageMissile, damsgeMissile)},
    {"UpDamagePoison", "addDamagePoison", "", "costScoreUpDamagePoison", "costCristalUpDamagePoison",
     "TextCostScoreUpDamagePoison", "TextCostCristalUpDamagePoison", "ActivateButtonUpDamagePoison",
     "CristalActivateButtonUpDamagePoison", "SaveDamagePoison", "SaveCostScoreUpDamagePoison",
     "SaveCostCristalUpDamagePoison", INT_VALUE(DamagePoison, damsgePoison)},
    {"UpDamageTower", "addDamageTower", "", "costScoreUpDamageTower", "costCristalUpDamageTower",
     "TextCostScoreUpDamageTower", "TextCostCristalUpDamageTower", "ActivateButtonUpDamageTower",
     "CristalActivateButtonUpDamageTower", "SaveDamageTower", "SaveCostScoreUpDamageTower",
     "SaveCostCristalUpDamageTower", INT_VALUE(DamageTower, damsgeTower)},
    {"UpCountMissile", "addCountMissile", "", "costScoreUpCountMissile", "costCristalUpCountMissile",
     "TextCostScoreUpCountMissile", "TextCostCristalUpCountMissile", "ActivateButtonUpCountMissile",
     "CristalActivateButtonUpCountMissile", "SaveCountMissile", "SaveCostScoreUpCountMissile",
     "SaveCostCristalUpCountMissile", INT_VALUE(SpawnMissileSalvo, countMissile)},
    {"UpCountPoison", "addCountPoison", "", "costScoreUpCountPoison", "costCristalUpCountPoison",
     "TextCostScoreUpCountPoison", "TextCostCriatslUpCountPoison", "ActivateButtonUpCountMissile",
     "CristalActivateButtonUpCountMissile", "SaveCountPoison", "SaveCostScoreUpCountPoison",
     "SaveCostCristalUpCountPoison", INT_VALUE(SpawnPoison, countPoison)},
    {"UpTimeLifePoison", "addTimeLifePoison", "", "costScoreUpTimeLifePoison", "costCristalUpTimeLifePoison",
     "TextCostScoreUpTimeLifePoison", "TextCostCristalUpTimeLifePoison", "ActivateButtonUpTimeLifePoison",
     "CristalActivateButtonUpTimeLifePoison", "SaveTimeLifePoison", "SaveCostScoreUpTimeLifePoison",
     "SaveCostCristalUpTimeLifePoison", INT_VALUE(TimeLifePoison, timeFifePoison)},
    {"UpRechangeTower", "addRechargeTower", "minRechargeTower", "costScoreUpRechargeTower",
     "costCristalUpRechargeTower", "TextCostScoreUpRechargeTower", "TextCostCriatalUpRechargeTower",
     "ActivateButtonUpDamageTower", "CristalActivateButtonUpRechargeBullet", "SaveRechargeTower",
     "SaveCostScoreUpRechargeTower", "SaveCostCristalUpRechargeTower",
     FLOAT_VALUE(SpawnTowerLeft, timeRechargeTower)},
};

#undef INT_VALUE
#undef FLOAT_VALUE

// A floor name in the row is what marks a recharge, a value that falls with each purchase; the
// others rise.
bool isRecharge(const Member& m) { return *m.floor != '\0'; }

// Each name serves three times in the scene: as the event field of the upgrade, as the object the
// event calls, and as the label its recorder notes. The recorded list therefore reads as the event
// names themselves.
const char* const kEvents[] = {"SowCountCristalAgainEvent", "SowCountScorelAgainEvent", "OpenSeleCristalEvent",
                               "ApUpCoinEffectEvent", "ApUpCristalEffectEvent"};

// The figures in the tests follow from these defaults: a score price goes 50, 100, 200, 400 and a
// crystal price 5, 6, 7, 8.
struct Prices {
    int score = 50;
    int cristal = 5;
};

// One upgrade on its row, with both price texts and both buttons; each of its
// events reaches a recorder named after it.
std::string shopScene(const Member& m, Prices p) {
    // objects gets a comma after each entry and fields a comma before each, because the first is
    // placed ahead of the fixed objects and the second behind the last fixed field. Changing
    // either side alone breaks the JSON.
    std::string objects, fields;
    for (const char* event : kEvents) {
        objects += R"({"name": ")" + std::string(event) + R"(", "behaviours": {"Recorder": {"label": ")" + event +
                   R"("}}},)";
        fields += R"(, ")" + std::string(event) + R"(": [{"object": ")" + event +
                  R"(", "class": "Recorder", "handler": "Record"}])";
    }
    // This text is placed right after the name of the step field, so for a recharge it carries a
    // second field along: 0.05, "minRechargeBullet": 0.1. A raised value gets the bare 3.
    const std::string step = isRecharge(m) ? R"(0.05, ")" + std::string(m.floor) + R"(": 0.1)" : "3";
    // The two buttons start in colours that differ from each other and from the unavailable grey
    // of 0.3, so a colour check can tell a greyed button from an untouched one.
    return R"({"objects": [)" + objects + R"(
      {"name": "PriceScore", "ui": {"text": ""}},
      {"name": "PriceCristal", "ui": {"text": ""}},
      {"name": "Value", "ui": {"text": ""}},
      {"name": "ButtonScore", "ui": {"button": true, "color": [0.2, 0.6, 0.2, 1]}},
      {"name": "ButtonCristal", "ui": {"button": true, "color": [0.4, 0.2, 0.6, 1]}},
      {"name": "Row", "behaviours": {")" +
           m.cls + R"(": {")" + m.step + R"(": )" + step + R"(, ")" + m.costScore + R"(": )" + std::to_string(p.score) +
           R"(, ")" + m.costCristal + R"(": )" + std::to_string(p.cristal) + R"(, ")" + m.textCostScore +
           R"(": "PriceScore", ")" + m.textCostCristal + R"(": "PriceCristal", "TextValue": "Value",
        "ButtonScore": "ButtonScore", "ButtonCristal": "ButtonCristal", "colorButtonUnavailable": [0.3, 0.3, 0.3])" +
           fields + "}}}]}";
}

StoredValue storedInt(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }

class UpgradeTest : public ::testing::Test {
protected:
    // A fresh game on the one upgrade, after its first frame; `value` is the value it changes.
    void open(const Member& m, double value, Prices p = {}, std::map<std::string, StoredValue> stored = {}) {
        // Keeps a pointer to the table row for the purchase helpers. The table lives as long as
        // the program, so the pointer stays valid; a row made inside a test would not.
        member = &m;
        // When a test opens a second game, the new one is built before the old one is destroyed,
        // because the assignment runs last. The scene is loaded once the old game is gone.
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadText(shopScene(m, p));
        // Set after the scene has loaded and before the first frame, so the row already runs that
        // frame with the value chosen by the test.
        m.setValue(value);
        game->frames(1);
        // Drops whatever was recorded during loading and the first frame, so the lists compared
        // later hold the events of the purchases alone.
        Recorder::calls.clear();
    }
    // The purchases go through the handler name, as an event in the scene data does, so a misnamed
    // handler fails its own table row.
    void buyScore() { game->call("Row", member->cls, member->scorePurchase); }
    void buyCristal() { game->call("Row", member->cls, member->cristalPurchase); }
    // The text of an object is optional; one without text reads as an empty string.
    std::string text(const std::string& name) { return game->object(name).ui->text.value_or(""); }
    bool stored(const std::string& key) { return game->store().hasKey(key); }
    // The step as it shows on the value: raised by 3, or a recharge lowered by 0.05.
    double step() const { return isRecharge(*member) ? -0.05 : 3.0; }

    // Null until open() has run, so buyScore() and buyCristal() need an open game first.
    const Member* member = nullptr;
    std::unique_ptr<test::TestGame> game;
};

class EveryMember : public UpgradeTest, public ::testing::WithParamInterface<Member> {};

TEST_P(EveryMember, ScorePurchaseStoresTheBalanceTheValueAndTheDoubledPriceUnderItsKeys) {
    const Member& m = GetParam();
    // One starting number suits both kinds. A recharge starts at 0.5 and falls to 0.45, while an
    // int value drops the fraction, starts at 0 and rises to 3.
    open(m, 0.5);
    // Covers the price of 50 and leaves 20, a remainder that differs from the price, the step and
    // the old balance.
    ScoreInGame::scoreInUp = 70;
    buyScore();
    EXPECT_EQ(ScoreInGame::scoreInUp, 20);
    EXPECT_EQ(game->store().getInt("SaveScoreInUp"), 20);
    EXPECT_NEAR(m.value(), isRecharge(m) ? 0.45 : 3.0, 1e-6) << "a value raised from 0 by 3, a recharge of 0.5 by 0.05";
    // The type in the store follows the type of the value: a recharge is read back as a float, the
    // rest as an int.
    if (isRecharge(m)) {
        EXPECT_NEAR(game->store().getFloat(m.valueKey), 0.45f, 1e-6);
    } else {
        EXPECT_EQ(game->store().getInt(m.valueKey), 3);
    }
    EXPECT_EQ(game->store().getInt(m.costScoreKey), 100);
    EXPECT_EQ(text("PriceScore"), "100");
    // The two prices move apart from each other. A score purchase doubles its own price and must
    // leave the crystal price unstored.
    EXPECT_FALSE(stored(m.costCristalKey));
    // The comparison includes the order: the event for the shown balance comes first, the effect
    // after it.
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"SowCountScorelAgainEvent", "ApUpCoinEffectEvent"}));
}

TEST_P(EveryMember, CristalPurchaseStoresTheCristalsTheValueAndThePriceOneUpUnderItsKeys) {
    const Member& m = GetParam();
    open(m, 0.5);
    // 7 less the price of 5 leaves 2, and the price then grows by one to 6 rather than doubling.
    TextCristal::countCristal = 7;
    buyCristal();
    EXPECT_EQ(TextCristal::countCristal, 2);
    EXPECT_EQ(game->store().getInt(std::string(kCristalKey)), 2);
    EXPECT_NEAR(m.value(), isRecharge(m) ? 0.45 : 3.0, 1e-6);
    EXPECT_TRUE(stored(m.valueKey));
    EXPECT_EQ(game->store().getInt(m.costCristalKey), 6);
    EXPECT_EQ(text("PriceCristal"), "6");
    EXPECT_FALSE(stored(m.costScoreKey));
    // A crystal purchase has no business with the score, so neither the score price nor the score
    // balance may be written.
    EXPECT_FALSE(stored("SaveScoreInUp"));
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"SowCountCristalAgainEvent", "ApUpCristalEffectEvent"}));
}

TEST_P(EveryMember, StoredPricesReplaceTheScenePricesAtTheFirstFrame) {
    const Member& m = GetParam();
    // 400 and 8 differ from the 50 and 5 in the scene, so the texts show which source won.
    open(m, 0.5, {}, {{m.costScoreKey, storedInt(400)}, {m.costCristalKey, storedInt(8)}});
    EXPECT_EQ(text("PriceScore"), "400");
    EXPECT_EQ(text("PriceCristal"), "8");
}

// The class name becomes the test name. GoogleTest needs these to be unique and made of letters,
// digits and underscores, so two table rows cannot share a class.
INSTANTIATE_TEST_SUITE_P(Upgrades, EveryMember, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& test) { return std::string(test.param.cls); });

// Both accessors depend on the order of the table above.
const Member& damageBullet() { return kMembers[0]; }
const Member& rechargeBullet() { return kMembers[1]; }

// A balance exactly at the price buys; one short buys nothing and stores nothing.
struct Balance {
    const char* name;
    bool score;  // else crystals
    int balance;
    bool bought;
    // In recording order. The two refusals differ: a score purchase that falls short raises none
    // of the recorded events, while a crystal purchase that falls short raises
    // OpenSeleCristalEvent.
    std::vector<std::string> events;
};

class Balances : public UpgradeTest, public ::testing::WithParamInterface<Balance> {};

TEST_P(Balances, AnExactBalanceBuysAndOneShortChangesNothing) {
    const Balance& c = GetParam();
    // The conditional in the next statement yields the chosen static itself, not a copy, so
    // assigning to it sets the balance. That works because both statics have the same type.
    open(damageBullet(), 10);
    (c.score ? ScoreInGame::scoreInUp : TextCristal::countCristal) = c.balance;
    c.score ? buyScore() : buyCristal();
    EXPECT_EQ(c.score ? ScoreInGame::scoreInUp : TextCristal::countCristal, c.bought ? 0 : c.balance);
    EXPECT_EQ(DamageBullet::damageBullet, c.bought ? 13 : 10);
    EXPECT_EQ(Recorder::calls, c.events);
    // The game opened on an empty store, so finding no keys at all proves that neither the first
    // frame nor the refused purchase wrote anything.
    if (!c.bought) {
        EXPECT_TRUE(game->store().keys().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Upgrades, Balances,
    ::testing::Values(Balance{"ScoreExact", true, 50, true, {"SowCountScorelAgainEvent", "ApUpCoinEffectEvent"}},
                      Balance{"ScoreOneShort", true, 49, false, {}},
                      Balance{"CristalsExact", false, 5, true, {"SowCountCristalAgainEvent", "ApUpCristalEffectEvent"}},
                      Balance{"CristalsOneShort", false, 4, false, {"OpenSeleCristalEvent"}}),
    [](const ::testing::TestParamInfo<Balance>& test) { return std::string(test.param.name); });

TEST_F(UpgradeTest, ThreeScorePurchasesCost50_100And200AndThePriceStays400AfterARestart) {
    open(damageBullet(), 10);
    ScoreInGame::scoreInUp = 1000;
    std::vector<int> paid;
    for (int i = 0; i < 3; ++i) {
        // The amount paid is measured from the balance, not from the price text, so a text that
        // disagrees with the real charge cannot hide it. The three payments take 350 of the 1000.
        const int before = ScoreInGame::scoreInUp;
        buyScore();
        paid.push_back(before - ScoreInGame::scoreInUp);
    }
    EXPECT_EQ(paid, (std::vector<int>{50, 100, 200}));
    EXPECT_EQ(text("PriceScore"), "400");
    EXPECT_EQ(DamageBullet::damageBullet, 19) << "every purchase applies the full step";

    std::map<std::string, StoredValue> kept;
    // The entries are copied out before open() is called again, because that call ends the game
    // that owns the store. Handing the copy to the next game is what stands for a restart.
    for (const std::string& key : game->store().keys()) kept[key] = *game->store().get(key);
    open(damageBullet(), 10, {}, kept);
    EXPECT_EQ(text("PriceScore"), "400");
}

TEST_F(UpgradeTest, ThreeCristalPurchasesCost5_6And7AndThePriceShownIs8) {
    open(damageBullet(), 10);
    TextCristal::countCristal = 100;
    // 5 + 6 + 7 = 18 crystals leave the balance, each price one above the last, and 8 is shown as
    // the fourth.
    std::vector<int> paid;
    for (int i = 0; i < 3; ++i) {
        const int before = TextCristal::countCristal;
        buyCristal();
        paid.push_back(before - TextCristal::countCristal);
    }
    EXPECT_EQ(paid, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(text("PriceCristal"), "8");
}

TEST_F(UpgradeTest, AScoreAndACristalPurchaseEachApplyTheFullStep) {
    open(damageBullet(), 10);
    // Both balances match the starting prices exactly. They suffice because the score purchase
    // does not raise the crystal price, and the value goes 10, 13, 16.
    ScoreInGame::scoreInUp = 50;
    TextCristal::countCristal = 5;
    buyScore();
    buyCristal();
    EXPECT_EQ(DamageBullet::damageBullet, 16);
    EXPECT_EQ(game->store().getInt("SaveDamageBullet"), 16);
}

// A price beyond the largest integer holds there instead of wrapping to a negative
// price, which every balance would pay.
TEST(UpgradePrices, ScorePriceDoublesUntilTheLargestIntegerAndHoldsThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(Upgrade::nextScorePrice(50), 100);
    // The largest integer is odd, so half of it, 1073741823, doubles to one below the maximum.
    // This is the highest price that still doubles exactly.
    EXPECT_EQ(Upgrade::nextScorePrice(kMax / 2), kMax - 1);
    // One more, 1073741824, would double to one past the maximum, so from here on the price is
    // held. The crystal price is held the same way where adding one would not fit.
    EXPECT_EQ(Upgrade::nextScorePrice(kMax / 2 + 1), kMax);
    EXPECT_EQ(Upgrade::nextScorePrice(kMax), kMax);
    EXPECT_EQ(Upgrade::nextCristalPrice(kMax), kMax);
}

TEST_F(UpgradeTest, ScorePriceNearTheLargestIntegerIsStoredHeldNotWrapped) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // 1 << 30 is the smallest price whose double no longer fits in the integer, so a single
    // purchase reaches the limit.
    open(damageBullet(), 10, {1 << 30, 5});
    ScoreInGame::scoreInUp = kMax;
    buyScore();
    EXPECT_EQ(game->store().getInt("SaveCostScoreUpDamageBullet"), kMax);
    EXPECT_EQ(text("PriceScore"), std::to_string(kMax));
    buyScore();  // the held price is more than what is left
    // The first purchase left 1073741823, less than the held price, so the second one was refused
    // and took nothing.
    EXPECT_EQ(ScoreInGame::scoreInUp, kMax - (1 << 30));
}

// A stored price that is not positive cannot come from a purchase: it would sell for nothing.
TEST_F(UpgradeTest, AStoredPriceThatIsNotPositiveLeavesTheScenePrice) {
    // One negative price and one of exactly 0, so both sides of the condition are covered. Each
    // falls back to the scene's price for its own currency.
    open(damageBullet(), 10, {}, {{"SaveCostScoreUpDamageBullet", storedInt(-2)}, {"SaveCostCristalScoreUpDamageBullet", storedInt(0)}});
    EXPECT_EQ(text("PriceScore"), "50");
    EXPECT_EQ(text("PriceCristal"), "5");
}

// The reload stops at its floor: the last step is cut short, and then neither
// purchase takes anything and both buttons grey.
TEST_F(UpgradeTest, ARechargeStopsAtItsFloorAndIsThenRefusedWithGreyButtons) {
    // One step of 0.05 from 0.12 would give 0.07, under the floor of 0.1, so the value stops at
    // 0.1. The shortened step still costs the full 50.
    open(rechargeBullet(), 0.12);
    ScoreInGame::scoreInUp = 1000;
    TextCristal::countCristal = 100;
    buyScore();
    EXPECT_FLOAT_EQ(SpawnBullets::timeRechargeBullet, 0.1f);
    buyScore();
    buyCristal();
    // 1000 less one price of 50: the second score purchase and the crystal purchase were both
    // refused, although either balance could have paid.
    EXPECT_EQ(ScoreInGame::scoreInUp, 950);
    EXPECT_EQ(TextCristal::countCristal, 100);
    EXPECT_FLOAT_EQ(game->store().getFloat("SaveRechargeBullet"), 0.1f);
    // Button colours and the Value text are read after another frame, unlike the price texts,
    // which the tests read straight after a purchase.
    game->frames(1);
    const Color grey{0.3f, 0.3f, 0.3f, 1.0f};
    EXPECT_EQ(game->object("ButtonScore").ui->color, grey);
    EXPECT_EQ(game->object("ButtonCristal").ui->color, grey);
    EXPECT_EQ(text("Value"), "0.10 s  MAX");
}

// A raised value with a ceiling stops there the same way: the last step is cut
// short, then both purchases are refused, both buttons grey and the row shows MAX.
TEST_F(UpgradeTest, ARaisedValueStopsAtItsCeilingAndIsThenRefusedWithGreyButtons) {
    open(damageBullet(), 10);
    // The scene sets no ceiling, so the test puts one on the live row. From 10 the first step
    // gives 13, and the next would give 16 but is cut to 14.
    game->object("Row").get<UpDamageBullet>()->maxValue = 14;
    ScoreInGame::scoreInUp = 1000;
    TextCristal::countCristal = 100;
    buyScore();
    EXPECT_EQ(DamageBullet::damageBullet, 13);
    buyCristal();
    EXPECT_EQ(DamageBullet::damageBullet, 14);
    buyScore();
    buyCristal();
    // One score price of 50 and one crystal price of 5 were paid, the second for the shortened
    // step. The two purchases tried at the ceiling took nothing.
    EXPECT_EQ(ScoreInGame::scoreInUp, 950);
    EXPECT_EQ(TextCristal::countCristal, 95);
    EXPECT_EQ(game->store().getInt("SaveDamageBullet"), 14);
    game->frames(1);
    const Color grey{0.3f, 0.3f, 0.3f, 1.0f};
    EXPECT_EQ(game->object("ButtonScore").ui->color, grey);
    EXPECT_EQ(game->object("ButtonCristal").ui->color, grey);
    EXPECT_NE(text("Value").find("MAX"), std::string::npos) << text("Value");
}

TEST_F(UpgradeTest, AButtonGreysWhileItsPriceCannotBePaid) {
    open(damageBullet(), 10);
    // One short of the score price, and exactly at the crystal price on the next line, so one
    // button greys while the other keeps its own colour.
    ScoreInGame::scoreInUp = 49;
    TextCristal::countCristal = 5;
    game->frames(1);
    EXPECT_EQ(game->object("ButtonScore").ui->color, (Color{0.3f, 0.3f, 0.3f, 1.0f}));
    EXPECT_EQ(game->object("ButtonCristal").ui->color, (Color{0.4f, 0.2f, 0.6f, 1.0f}));
    EXPECT_EQ(text("Value"), "10");
}

// The shop holds game time still: a refused tap's flash runs on real time, and the
// buzz answers it at once; nothing is bought.
TEST_F(UpgradeTest, AScorePriceTappedShortFlashesTheButtonAndBuzzes) {
    open(damageBullet(), 10);
    // The scene has no sound source, so the test makes one. Its clip name is what the count of
    // plays is asked for further down.
    game->scene().createObject("Buzz").audio.emplace();
    game->object("Buzz").audio->clip = "purchase_refused";
    // The colour, the duration and the sound of a refusal are fields of the Upgrade base, so this
    // reference would do the same for another upgrade class.
    Upgrade& row = *game->object("Row").get<UpDamageBullet>();
    row.colorButtonRefused = {1.0f, 0.4f, 0.4f};
    row.timeRefusedCue = 0.3f;
    row.ApRefusedPurchase = ObjectRef{game->object("Buzz").handle()};
    // With game time stopped, the flash can end only if it is timed by real time.
    game->engine().setTimeScale(0.0f);
    ScoreInGame::scoreInUp = 49;
    game->frames(1);
    const Color grey{0.3f, 0.3f, 0.3f, 1.0f};
    EXPECT_EQ(game->object("ButtonScore").ui->color, grey);
    buyScore();
    game->frames(1);
    EXPECT_EQ(game->object("ButtonScore").ui->color, (Color{1.0f, 0.4f, 0.4f, 1.0f}));
    EXPECT_EQ(game->audio().timesPlayed("purchase_refused"), 1u);
    EXPECT_EQ(ScoreInGame::scoreInUp, 49);
    // The flash lasts 0.3 s and one frame of it has already passed, so it is over here. The button
    // returns to grey, not to its own colour, because 49 still does not cover the price.
    game->run(0.3);
    EXPECT_EQ(game->object("ButtonScore").ui->color, grey);
}

}  // namespace
}  // namespace hg::game
