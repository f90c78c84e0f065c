#include "game/economy/buy_weapon.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/defences/barrier.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "support/test_game.hpp"
#include "game/flow/stored_progress.hpp"
#include "platform/scene.hpp"

namespace hg::game {
namespace {

using test::Recorder;

const char* const kEvents[] = {"SowCountCristalAgainEvent", "ShowScoreInGameAgainEvent", "OpenSeleCristalEvent",
                               "SpawnLustChance",           "SpawnMissileEvent",         "SpawnBarrierEvent",
                               "SpawnPoisonEvent",          "SpawnClinerEvent"};

// Every event of the purchases reaches a recorder named after it; each price differs.
test::FieldSetup shopField(const std::string& barrierEvent) {
    std::string objects;
    std::string fields = R"("costLastChance": 3, "costMissile": 40, "costBarrier": 50, "costCliner": 60, "costPoison": 70)";
    for (const char* event : kEvents) {
        objects += R"({"name": ")" + std::string(event) + R"(", "behaviours": {"Recorder": {"label": ")" + event + R"("}}},)";
        std::string targets = R"([{"object": ")" + std::string(event) + R"(", "class": "Recorder", "handler": "Record"})";
        if (std::string(event) == "SpawnBarrierEvent") targets += barrierEvent;
        fields += R"(, ")" + std::string(event) + R"(": )" + targets + "]";
    }
    test::FieldSetup s;
    s.extraObjects = objects + R"({"name": "Shop", "behaviours": {"BuyWeapon_": {)" + fields + "}}},";
    return s;
}

class BuyWeaponTest : public test::LostRunTest {
protected:
    void open(const std::string& barrierEvent = "") {
        openField(shopField(barrierEvent));
        Recorder::calls.clear();
    }
    void buy(const std::string& what) { game->call("Shop", "BuyWeapon_", what); }
};

struct ScorePurchase {
    const char* handler;
    int price;
    std::vector<std::string> events;
};

class ScorePurchases : public BuyWeaponTest, public ::testing::WithParamInterface<ScorePurchase> {};

TEST_P(ScorePurchases, PayTheExactPriceThenFireTheirEventsInOrder) {
    open();
    ScoreInGame::scoreInGame = GetParam().price;
    buy(GetParam().handler);
    EXPECT_EQ(ScoreInGame::scoreInGame, 0);
    EXPECT_EQ(Recorder::calls, GetParam().events);
    EXPECT_FALSE(game->store().hasKey("SaveScoreInUp"));
}

TEST_P(ScorePurchases, OnePointShortBuysNothingAndSaysNothing) {
    open();
    ScoreInGame::scoreInGame = GetParam().price - 1;
    buy(GetParam().handler);
    EXPECT_EQ(ScoreInGame::scoreInGame, GetParam().price - 1);
    EXPECT_TRUE(Recorder::calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, ScorePurchases,
    ::testing::Values(ScorePurchase{"BuyMissile", 40, {"ShowScoreInGameAgainEvent", "SpawnMissileEvent"}},
                      ScorePurchase{"BuyBarrier", 50, {"SpawnBarrierEvent", "ShowScoreInGameAgainEvent"}},
                      ScorePurchase{"BuyCliner", 60, {"SpawnClinerEvent", "ShowScoreInGameAgainEvent"}},
                      ScorePurchase{"BuyPoison", 70, {"SpawnPoisonEvent", "ShowScoreInGameAgainEvent"}}),
    [](const auto& info) { return std::string(info.param.handler); });

TEST_F(BuyWeaponTest, LastChanceStoresTheCrystalsBeforeTheSweepStarts) {
    open();
    TextCristal::countCristal = 3;
    buy("BuyLastChance");
    EXPECT_EQ(TextCristal::countCristal, 0);
    EXPECT_EQ(game->store().getInt(std::string(kCristalKey)), 0);
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"SpawnLustChance", "SowCountCristalAgainEvent"}));

    std::vector<std::string> order;
    for (const Json& j : game->trace({"store", "call"}))
        if (j["ev"] == "store" || j["object"] == "SpawnLustChance") order.push_back(j["ev"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"store", "call"}));
}

TEST_F(BuyWeaponTest, LastChanceShortOfCrystalsOpensTheCrystalPanelAndSpendsNothing) {
    open();
    TextCristal::countCristal = 2;
    buy("BuyLastChance");
    EXPECT_EQ(TextCristal::countCristal, 2);
    EXPECT_FALSE(game->store().hasKey(std::string(kCristalKey)));
    EXPECT_EQ(Recorder::calls, std::vector<std::string>{"OpenSeleCristalEvent"});
}

TEST_F(BuyWeaponTest, BarrierBoughtWhileOneStandsCostsThePriceAndPlacesNothing) {
    open(R"(, {"object": "BarrierSpawner", "class": "SpawnBarrier", "handler": "SpawnBarrierFirst"})");
    ScoreInGame::scoreInGame = 100;
    buy("BuyBarrier");
    game->frames(61);
    EXPECT_EQ(game->engine().scene().countTag("Barrier"), 1u);
    buy("BuyBarrier");
    game->frames(61);
    EXPECT_EQ(ScoreInGame::scoreInGame, 0);
    EXPECT_EQ(game->engine().scene().countTag("Barrier"), 1u);
}

}  // namespace
}  // namespace hg::game
