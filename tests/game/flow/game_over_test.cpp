/*
 * Plays out what follows the fall of the home: kills are taken back for bosses still alive, the ad
 * placement is called, the screen opens after a delay, and its buttons close it and clear enemies.
 * The tests share a fixture that opens a lost-run field and drives the game by frames, so timing
 * is checked in game time. Kill counts, boss flags and penalties are statics, which the penalty
 * test sets after the field is open and before the home falls. Results are read from the store,
 * its trace, the penalty text and the recorder.
 */
#include "game/flow/game_over.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/defences/lost_run_field.hpp"
#include "support/test_game.hpp"
#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::FieldSetup;
using test::TestGame;

class GameOverTest : public test::LostRunTest {
protected:
    // The between-runs placement reaches a recorder; the screen holds a seal point.
    void open(std::map<std::string, StoredValue> stored = {}) {
        FieldSetup s;
        // The penalty text starts with leftover words, so a case without a penalty shows that the
        // fall empties it instead of leaving it alone.
        s.extraObjects = R"({"name": "Ads", "behaviours": {"Recorder": {"label": "ads"}}},
            {"name": "TextPenalty", "ui": {"text": "left from before"}},)";
        s.wastedExtras =
            R"(, "ShowBetwinADSEvent": [{"object": "Ads", "class": "Recorder", "handler": "Record"}],
               "TextPenalty": "TextPenalty", "penaltyMessage": "Boss alive: {kills} kills back")";
        openField(s, std::move(stored));
        screen = test::anyObject(scene(), "Wasted")->handle();
    }
    bool screenShown() { return scene().get(screen)->activeSelf(); }
    GameObject& spawn(const char* tag) {
        return *scene().instantiate(TemplateRef{scene().findTemplate(tag)->handle()}, {0.0f, 3.0f, 0.0f});
    }

    Handle screen;
};

// ---- Penalties for the bosses left alive ----

struct PenaltyCase {
    const char* name;
    // One flag for each boss in order, first to fourth; true means dead, and so no charge.
    std::array<bool, 4> killed;
    std::optional<float> stored;  // the kill count written, if any
};

class Penalties : public GameOverTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(Penalties, ChargeOnlyTheBossesLeftAliveStoreTheCountAndSaySo) {
    open({{"SaveCountKillsWholGame", test::storedFloat(500.0f)}});
    ProgresGame::countKillsWholGame = 500.0f;
    // No two groups of bosses add up to the same sum with 1, 20, 300 and 4, so the count left
    // tells which were charged: first and fourth alive give 500 - 1 - 4 = 495, all four give 500 -
    // 325 = 175.
    ScriptGamingEvents::minusScoreBossFirstStatic = 1;
    ScriptGamingEvents::minusScoreBossSecondStatic = 20;
    ScriptGamingEvents::minusScoreBossThirdStatic = 300;
    ScriptGamingEvents::minusScoreBombBossFourStatic = 4;
    const auto& k = GetParam().killed;
    ScriptGamingEvents::boolDeathBossFirst = k[0];
    ScriptGamingEvents::boolDeathBossSecond = k[1];
    ScriptGamingEvents::boolDeathBossThird = k[2];
    ScriptGamingEvents::boolDeathBombBossFour = k[3];

    homeFalls();

    const float expected = GetParam().stored.value_or(500.0f);
    EXPECT_EQ(ProgresGame::countKillsWholGame, expected);
    EXPECT_EQ(game->store().getFloat("SaveCountKillsWholGame"), expected);
    // Comparing values cannot tell a rewrite of the same 500 from no write, so the writes
    // themselves are collected from the store trace.
    std::vector<Json> writes;
    for (const Json& j : game->trace({"store"}))
        if (j["key"] == "SaveCountKillsWholGame") writes.push_back(j);
    if (GetParam().stored) {
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back()["value"].get<float>(), expected);
    } else {
        EXPECT_TRUE(writes.empty());
    }
    // The message's {kills} stands for the whole sum taken back: with the second boss alive, 500 -
    // 480 gives "Boss alive: 20 kills back".
    const std::string said = GetParam().stored
                                 ? "Boss alive: " + std::to_string(static_cast<int>(500.0f - expected)) + " kills back"
                                 : "";
    EXPECT_EQ(game->object("TextPenalty").ui->text.value_or("?"), said);
}

INSTANTIATE_TEST_SUITE_P(
    Bosses, Penalties,
    ::testing::Values(PenaltyCase{"NoBossAliveNoPenaltyNoWrite", {true, true, true, true}, std::nullopt},
                      PenaltyCase{"SecondBossAlive", {true, false, true, true}, 480.0f},
                      PenaltyCase{"FirstAndFourthAlive", {false, true, true, false}, 495.0f},
                      PenaltyCase{"AllAlive", {false, false, false, false}, 175.0f}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- The screen: 1.5 s of play after the fall, the ad placement first ----

TEST_F(GameOverTest, ScreenOpensOneAndAHalfSecondsAfterTheFallAdPlacementFirst) {
    open();
    EXPECT_FALSE(screenShown());
    homeFalls();
    game->frames(88);  // 1.47 s
    EXPECT_FALSE(screenShown());
    EXPECT_TRUE(test::Recorder::calls.empty());
    game->frames(4);  // 1.53 s
    EXPECT_TRUE(screenShown());
    EXPECT_EQ(test::Recorder::calls, std::vector<std::string>{"ads"});
}

TEST_F(GameOverTest, PauseDuringTheDelayHoldsTheScreenBack) {
    open();
    homeFalls();
    // Only frames with time running count: 60 before the pause and 28 after make 88, just short of
    // the 90 needed; the 300 in between add nothing.
    game->frames(60);
    game->engine().setTimeScale(0.0f);
    game->frames(300);
    EXPECT_FALSE(screenShown());
    game->engine().setTimeScale(1.0f);
    game->frames(28);  // 1.47 s of game time
    EXPECT_FALSE(screenShown());
    game->frames(4);
    EXPECT_TRUE(screenShown());
}

// ---- The two buttons close the screen and sweep three kinds of enemy ----

class Buttons : public GameOverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Buttons, CloseTheScreenAndSweepBasicAndFastZombiesAndFirstBosses) {
    open();
    // The armored zombie is the control: the sweep must leave it standing.
    for (const char* tag : {"FirstZombie", "FirstZombie", "FastSecondZombie", "BossFirst", "ArmoredThirdZombie"})
        spawn(tag);
    homeFalls();
    game->frames(100);
    ASSERT_TRUE(screenShown());

    game->call("GameManagerWasted", "OpenCloseWasted", GetParam());
    EXPECT_FALSE(screenShown());
    auto& wasted = *game->object("GameManagerWasted").get<OpenCloseWasted>();
    // The behaviour keeps what it found for each tag, so its lists show the counts; the scene
    // itself is checked one frame later, when the destroyed objects must be gone.
    EXPECT_EQ(wasted.DestroyAllObjectFirstZombie.size(), 2u);
    EXPECT_EQ(wasted.DestroyAllObjectFastSecondZombie.size(), 1u);
    EXPECT_EQ(wasted.DestroyAllObjectBossFirst.size(), 1u);
    game->frames(1);
    for (const char* gone : {"FirstZombie", "FastSecondZombie", "BossFirst"}) EXPECT_EQ(scene().countTag(gone), 0u) << gone;
    EXPECT_EQ(scene().countTag("ArmoredThirdZombie"), 1u);
}

INSTANTIATE_TEST_SUITE_P(GameOver, Buttons, ::testing::Values("ActiveteButtinGoToUP", "ActiveteButtinContinue"));

// ---- The seal belongs to the screen ----

TEST_F(GameOverTest, SealStandsAtItsPointAndHidesWithTheScreen) {
    game = std::make_unique<TestGame>();
    FieldSetup s;
    s.extraObjects = R"(
      {"name": "SealPoint", "position": [1, 2], "ui": {"anchor": [0.5, 0.3], "position": [120, 0]}},
      {"name": "SealMaker", "behaviours": {"SpawnSeal": {"PerentWasted": "Wasted", "Seal": "@Seal",
                                                          "SpawnPosition": "SealPoint"}}},)";
    std::string scene = test::lostRunField(s);
    // The seal's entry goes in before the last ']' of the text and so becomes the last element of
    // the list that ends there; "@Seal" above refers to it.
    scene.insert(scene.rfind(']'), R"(, {"name": "Seal", "ui": {"image": true, "color": "#ffd700"}})");
    game->loadText(scene);
    game->frames(2);
    const Handle screenHandle = test::anyObject(game->engine().scene(), "Wasted")->handle();
    game->engine().scene().get(screenHandle)->setActive(true);

    game->call("SealMaker", "SpawnSeal", "SealEvent");
    GameObject& seal = game->object("Seal");
    // The seal takes its anchor and position from the ui of SealPoint, not from that object's
    // world position of [1, 2].
    EXPECT_EQ(seal.ui->anchor, (Vec2{0.5f, 0.3f}));
    EXPECT_EQ(seal.ui->position, (Vec2{120.0f, 0.0f}));
    EXPECT_EQ(game->object("SealMaker").get<SpawnSeal>()->newSeal.handle, seal.handle());
    EXPECT_TRUE(seal.activeSelf());

    const Handle sealHandle = seal.handle();
    game->engine().scene().get(screenHandle)->setActive(false);
    game->frames(1);
    // The handle still resolves after the screen closes, so the seal is hidden and not destroyed.
    EXPECT_FALSE(game->engine().scene().get(sealHandle)->activeSelf());
}

}  // namespace
}  // namespace hg::game
