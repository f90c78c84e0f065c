/*
 * Tests the shop: what each purchase costs, which events it fires and in what order, how its
 * button looks, and what a refused tap does. The shop is added to the lost-run field with its
 * events wired to recorders, so a purchase shows up as a list of event names. Score and crystals
 * are static balances that a test sets after opening the field and before buying. Only the barrier
 * tests also wire the real spawner, since their refusal depends on a barrier that stands or is
 * due.
 */
#include "game/economy/buy_weapon.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/defences/barrier.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "support/test_game.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::Recorder;

// Each string serves as the shop's field name, the recorder's object name and its label, so the
// spelling has to match the shop's fields exactly.
const char* const kEvents[] = {"SowCountCristalAgainEvent", "ShowScoreInGameAgainEvent", "OpenSeleCristalEvent",
                               "SpawnLustChance",           "SpawnMissileEvent",         "SpawnBarrierEvent",
                               "SpawnPoisonEvent",          "SpawnClinerEvent"};

// Every event of the purchases reaches a recorder named after it; each price differs.
test::FieldSetup shopField(const std::string& barrierEvent) {
    std::string objects;
    std::string fields = R"("costLastChance": 3, "costMissile": 40, "costBarrier": 50, "costCliner": 60, "costPoison": 70)";
    for (const char* event : kEvents) {
        objects += R"({"name": ")" + std::string(event) + R"(", "behaviours": {"Recorder": {"label": ")" + event + R"("}}},)";
        // The list is left open here and closed when the field is written, so barrierEvent can add
        // a further target; it must therefore begin with a comma or be empty.
        std::string targets = R"([{"object": ")" + std::string(event) + R"(", "class": "Recorder", "handler": "Record"})";
        if (std::string(event) == "SpawnBarrierEvent") targets += barrierEvent;
        fields += R"(, ")" + std::string(event) + R"(": )" + targets + "]";
    }
    // A button for each purchase, labelled after it, and the refused sound.
    for (const char* button : {"ButtonLastChance", "ButtonMissile", "ButtonBarrier", "ButtonCliner", "ButtonPoison"}) {
        // The colour here must equal kReady, and the text is the label that the price is later
        // shown under.
        objects += R"({"name": ")" + std::string(button) + R"(", "ui": {"button": true, "color": [0.2, 0.6, 0.2, 0.9],
                      "text": ")" + button + R"("}},)";
        fields += R"(, ")" + std::string(button) + R"(": ")" + button + R"(")";
    }
    objects += R"({"name": "Refused", "audio": {"clip": "purchase_refused"}},)";
    fields += R"(, "colorButtonUnavailable": [0.3, 0.3, 0.3], "colorButtonRefused": [0.8, 0.1, 0.1],
                "timeRefusedCue": 0.2, "ApRefusedPurchase": "Refused")";
    test::FieldSetup s;
    // The trailing comma is needed because the field's own objects follow directly after these.
    s.extraObjects = objects + R"({"name": "Shop", "behaviours": {"BuyWeapon_": {)" + fields + "}}},";
    return s;
}

const Color kReady{0.2f, 0.6f, 0.2f, 0.9f};
// The shop's two cue colours are given without an alpha, so the 0.9 expected here and in kRefused
// is the button's own.
const Color kUnavailable{0.3f, 0.3f, 0.3f, 0.9f};
const Color kRefused{0.8f, 0.1f, 0.1f, 0.9f};

class BuyWeaponTest : public test::LostRunTest {
protected:
    // Recorded calls are cleared after the field's first frames, so the lists compared later hold
    // only what the purchases fired.
    void open(const std::string& barrierEvent = "") {
        openField(shopField(barrierEvent));
        Recorder::calls.clear();
    }
    // Calls the shop's handler directly, not through the button, so a refusal seen in these tests
    // comes from the handler itself.
    void buy(const std::string& what) { game->call("Shop", "BuyWeapon_", what); }
    UiPart& button(const std::string& name) { return *game->object(name).ui; }
    int refusedSounds() {
        int n = 0;
        for (const auto& p : game->audio().played()) n += p.clip == "purchase_refused";
        return n;
    }
};

struct ScorePurchase {
    const char* handler;
    int price;
    // The complete list in firing order: a missing, extra or swapped event fails the comparison.
    std::vector<std::string> events;
};

class ScorePurchases : public BuyWeaponTest, public ::testing::WithParamInterface<ScorePurchase> {};

// The balance equals the price, so a purchase must be allowed at equality and leave exactly 0. The
// last check holds that spending score does not write the SaveScoreInUp key.
TEST_P(ScorePurchases, PayTheExactPriceThenFireTheirEventsInOrder) {
    open();
    ScoreInGame::scoreInGame = GetParam().price;
    buy(GetParam().handler);
    EXPECT_EQ(ScoreInGame::scoreInGame, 0);
    EXPECT_EQ(Recorder::calls, GetParam().events);
    EXPECT_FALSE(game->store().hasKey("SaveScoreInUp"));
}

// The other side of the limit: 40 buys a missile, 39 must leave the balance and the recorder
// untouched.
TEST_P(ScorePurchases, OnePointShortBuysNothingAndSaysNothing) {
    open();
    ScoreInGame::scoreInGame = GetParam().price - 1;
    buy(GetParam().handler);
    EXPECT_EQ(ScoreInGame::scoreInGame, GetParam().price - 1);
    EXPECT_TRUE(Recorder::calls.empty());
}

struct ButtonCase {
    const char* handler;
    const char* button;
    int price;
    bool crystals;
};

class PurchaseButtons : public BuyWeaponTest, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // The conditional yields the chosen variable itself, so the assignment changes the real
    // balance.
    void setBalance(int v) { (GetParam().crystals ? TextCristal::countCristal : ScoreInGame::scoreInGame) = v; }
};

// A frame has to run after each change of balance before the colour is read. For the missile the
// text is ButtonMissile, a line break and 40; the button is grey at 39 and ready at 40.
TEST_P(PurchaseButtons, ShowThePriceAndAreGreyedWhileTheyCannotBeBought) {
    open();
    setBalance(GetParam().price - 1);
    game->frames(1);
    EXPECT_EQ(button(GetParam().button).text, std::string(GetParam().button) + "\n" + std::to_string(GetParam().price));
    EXPECT_EQ(button(GetParam().button).color, kUnavailable);
    setBalance(GetParam().price);
    game->frames(1);
    EXPECT_EQ(button(GetParam().button).color, kReady);
}

// Short of crystals the crystal panel answers instead; these are the score purchases.
class RefusedTaps : public PurchaseButtons {};

TEST_P(RefusedTaps, ARefusedTapFlashesAndSoundsAndSpendsNothing) {
    open();
    setBalance(GetParam().price - 1);
    buy(GetParam().handler);
    EXPECT_TRUE(Recorder::calls.empty());
    EXPECT_EQ(ScoreInGame::scoreInGame, GetParam().price - 1);
    EXPECT_EQ(refusedSounds(), 1);
    game->frames(1);
    EXPECT_EQ(button(GetParam().button).color, kRefused);
    // Longer than the 0.2 seconds of timeRefusedCue, so the flash is over. The balance is still
    // one short, so the button goes back to grey and not to its ready colour.
    game->run(0.25);
    EXPECT_EQ(button(GetParam().button).color, kUnavailable);
}

// The prices repeat those in shopField and must be changed together with them.
const ButtonCase kScoreButtons[] = {{"BuyMissile", "ButtonMissile", 40, false},
                                    {"BuyBarrier", "ButtonBarrier", 50, false},
                                    {"BuyCliner", "ButtonCliner", 60, false},
                                    {"BuyPoison", "ButtonPoison", 70, false}};
// Names each case after its handler, so a handler may appear only once within an instantiation.
auto buttonName = [](const auto& test) { return std::string(test.param.handler); };

INSTANTIATE_TEST_SUITE_P(Score, PurchaseButtons, ::testing::ValuesIn(kScoreButtons), buttonName);
// The crystal purchase joins the price and colour tests only; RefusedTaps checks the score balance
// and expects no event, which does not fit a purchase that opens a panel.
INSTANTIATE_TEST_SUITE_P(Crystals, PurchaseButtons,
                         ::testing::Values(ButtonCase{"BuyLastChance", "ButtonLastChance", 3, true}), buttonName);
INSTANTIATE_TEST_SUITE_P(Score, RefusedTaps, ::testing::ValuesIn(kScoreButtons), buttonName);

INSTANTIATE_TEST_SUITE_P(
    Weapons, ScorePurchases,
    ::testing::Values(ScorePurchase{"BuyMissile", 40, {"ShowScoreInGameAgainEvent", "SpawnMissileEvent"}},
                      ScorePurchase{"BuyBarrier", 50, {"SpawnBarrierEvent", "ShowScoreInGameAgainEvent"}},
                      ScorePurchase{"BuyCliner", 60, {"SpawnClinerEvent", "ShowScoreInGameAgainEvent"}},
                      ScorePurchase{"BuyPoison", 70, {"SpawnPoisonEvent", "ShowScoreInGameAgainEvent"}}),
    [](const auto& test) { return std::string(test.param.handler); });

TEST_F(BuyWeaponTest, LastChanceStoresTheCrystalsBeforeTheSweepStarts) {
    open();
    TextCristal::countCristal = 3;
    buy("BuyLastChance");
    EXPECT_EQ(TextCristal::countCristal, 0);
    EXPECT_EQ(game->store().getInt(std::string(kCristalKey)), 0);
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"SpawnLustChance", "SowCountCristalAgainEvent"}));

    // The recorder cannot show when the store was written, so the order is read from the trace.
    // Exactly one write of the crystal key must come first, then one call to the SpawnLustChance
    // recorder.
    std::vector<std::string> order;
    for (const Json& j : game->trace({"store", "call"}))
        if ((j["ev"] == "store" && j["key"] == std::string(kCristalKey)) || j["object"] == "SpawnLustChance")
            order.push_back(j["ev"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"store", "call"}));
}

// With 2 of the 3 crystals the panel event is the only one fired, and the crystal key is not
// written at all.
TEST_F(BuyWeaponTest, LastChanceShortOfCrystalsOpensTheCrystalPanelAndSpendsNothing) {
    open();
    TextCristal::countCristal = 2;
    buy("BuyLastChance");
    EXPECT_EQ(TextCristal::countCristal, 2);
    EXPECT_FALSE(game->store().hasKey(std::string(kCristalKey)));
    EXPECT_EQ(Recorder::calls, std::vector<std::string>{"OpenSeleCristalEvent"});
}

struct BarrierCase {
    const char* name;
    int framesAfterFirst;  // 61: the first barrier stands; 10: it is still due
};

class BarrierTaken : public BuyWeaponTest, public ::testing::WithParamInterface<BarrierCase> {};

TEST_P(BarrierTaken, ASecondBarrierIsRefusedWhileOneStandsOrIsDue) {
    // Added as a second target behind the recorder, so the purchase is recorded and also sets a
    // real barrier on its way.
    open(R"(, {"object": "BarrierSpawner", "class": "SpawnBarrier", "handler": "SpawnBarrierFirst"})");
    ScoreInGame::scoreInGame = 100;
    buy("BuyBarrier");
    game->frames(GetParam().framesAfterFirst);
    // The first purchase leaves 50 of 100, exactly the price of another, so the grey can only come
    // from the barrier. After 10 frames none stands yet, and the button must be grey all the same.
    EXPECT_EQ(button("ButtonBarrier").color, kUnavailable) << "greyed though the score would pay";
    Recorder::calls.clear();
    buy("BuyBarrier");
    EXPECT_EQ(ScoreInGame::scoreInGame, 50);
    EXPECT_TRUE(Recorder::calls.empty());
    EXPECT_EQ(refusedSounds(), 1);
    // Long enough for a wrongly accepted second barrier to arrive, as one stands a second after it
    // is bought. In the Due case the first one arrives during these frames, so the count is 1
    // either way.
    game->frames(61);
    EXPECT_EQ(game->engine().scene().countTag("Barrier"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Barrier, BarrierTaken,
                         ::testing::Values(BarrierCase{"Standing", 61}, BarrierCase{"Due", 10}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
