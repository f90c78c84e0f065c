/*
 * Plays short runs on small JSON scenes and checks what kills, doubling and reloading do to the
 * score. A test loads a scene, runs a frame, calls behaviour handlers by name, then compares the
 * static counters of ScoreInGame with the store and the text on screen. Those statics belong to
 * the process, not to a game object, so a test that sets them by hand does so after the load
 * unless it is checking that the load clears them. The last tests check the world point computed
 * from a score text or a plain object.
 */
#include "game/economy/score_in_game.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The tag makes this an integer entry, read back with getInt; the float slot is only filled in.
StoredValue i32(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }

// The score manager with its text, the banked score loader and the doubling reward.
std::string scoreScene(const std::string& scoreFields) {
    // The fields are spliced in after a comma, so scoreFields needs at least one entry and no
    // leading comma; an empty string would leave broken JSON.
    return R"({"objects": [
      {"name": "TextScore", "ui": {"text": "?"}},
      {"name": "TextUpScore", "ui": {"text": "?"}},
      {"name": "GameManagerScore", "behaviours": {
        "ScoreInGame": {"TextScoreInGame": "TextScore", )" + scoreFields + R"(},
        "ScoreInUp": {"TextUpScore": "TextUpScore"},
        "ADSx2ScoreInGame": {}}}]})";
}

// Counters set before this call are lost, because loading starts a new run.
void startRun(test::TestGame& game, const std::string& scoreFields) {
    game.loadText(scoreScene(scoreFields));
    game.frames(1);
}

// A text that was not set reads as empty, but the object itself must exist and have a ui part.
std::string shownScore(test::TestGame& game) { return game.object("TextScore").ui->text.value_or(""); }

// ---- Banking: each kill banks its own truncated share; no fraction carries over ----

struct BankCase {
    // Becomes the test's name in GoogleTest, so only letters, digits and underscores fit.
    const char* name;
    int reward;
    float divisor;
    int kills;
    // What the kills add to the bank, not the balance after them.
    int banked;
};

class Banking : public ::testing::TestWithParam<BankCase> {};

TEST_P(Banking, TruncatesTheShareOfEveryKillSeparately) {
    const BankCase& c = GetParam();
    // Starting from 100 shows that shares are added to the stored bank instead of replacing it.
    test::TestGame game({{"SaveScoreInUp", i32(100)}});
    startRun(game, R"("coefFirstZombie": )" + std::to_string(c.reward) + R"(, "devideScoreForUp": )" +
                       std::to_string(c.divisor));
    // With reward 10 and divisor 4 each call banks 2 of 2.5, so three kills give 6; dividing the
    // total of 30 would give 7.
    for (int i = 0; i < c.kills; ++i) game.call("GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");

    // The divisor touches the bank alone: the run's score and the earned score take the full
    // reward.
    EXPECT_EQ(ScoreInGame::scoreInGame, c.reward * c.kills);
    EXPECT_EQ(ScoreInGame::scoreInWasted, c.reward * c.kills);
    EXPECT_EQ(ScoreInGame::scoreInUp, 100 + c.banked);
    EXPECT_EQ(game.store().getInt("SaveScoreInUp"), 100 + c.banked);
    // No frame has run since the last kill, so the handler itself must have written the text.
    EXPECT_EQ(shownScore(game), std::to_string(c.reward * c.kills));
}

INSTANTIATE_TEST_SUITE_P(Kills, Banking,
                         ::testing::Values(BankCase{"HalvesDropTheirFractionEachKill", 3, 2.0f, 2, 2},  // 1 + 1, not 3
                                           BankCase{"RewardBelowTheDivisorBanksNothing", 1, 2.0f, 5, 0},
                                           BankCase{"QuartersDropTheirFractionEachKill", 10, 4.0f, 3, 6},
                                           BankCase{"ExactSharesStayWhole", 9, 3.0f, 2, 6},
                                           BankCase{"DivisorZeroBanksNothing", 10, 0.0f, 2, 0},
                                           BankCase{"NegativeDivisorBanksNothing", 10, -2.0f, 2, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// Loading alone must not create the key; the first kill does, with 10 / 4 cut down to 2.
TEST(Banking, FirstKillOfAFreshGameStoresTheFirstShare) {
    test::TestGame game;
    startRun(game, R"("coefFirstZombie": 10, "devideScoreForUp": 4)");
    EXPECT_FALSE(game.store().hasKey("SaveScoreInUp"));
    game.call("GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");
    EXPECT_EQ(game.store().getInt("SaveScoreInUp"), 2);
}

// ---- Each kill handler pays its own reward ----

struct HandlerCase {
    const char* handler;
    const char* reward;
};

// A row's position sets its reward in the test below, 1 << i, so a new row also changes the
// expected sums.
const HandlerCase kHandlers[] = {
    {"OnDeathFirstZombieEvent", "coefFirstZombie"},
    {"OnDeathFastSecondZombieEvent", "coefFastSecondZombie"},
    {"OnDeathBossFirstEvent", "coefBossFirst"},
    {"OnDeathArmoredThirdZombieEvent", "coefArmoredThirdZombie"},
    {"OnDeathBossSecondEvent", "coefBossSecond"},
    {"OnDeathShotFourthZombieEvent", "coefShotFourthZombie"},
    {"OnDeathBossThirdEvent", "coefBossThird"},
    {"OnDeathBombFivsZombieEvent", "coefBombFivsZombie"},
    {"OnDeathBombBossFourthEvent", "coefBombBossFourth"},
};

TEST(KillHandlers, EachPaysTheRewardOfItsEnemy) {
    // Rewards 1, 2, 4, ... 256: any handler paying another's reward shows in the sum.
    std::string fields = R"("devideScoreForUp": 1)";
    // Row 0 gets 1 and row 8 gets 256. With divisor 1 the bank receives each reward whole.
    for (std::size_t i = 0; i < std::size(kHandlers); ++i)
        fields += R"(, ")" + std::string(kHandlers[i].reward) + R"(": )" + std::to_string(1 << i);
    test::TestGame game;
    startRun(game, fields);
    for (std::size_t i = 0; i < std::size(kHandlers); ++i) {
        // The difference pins a wrong reward on its handler, which the sums at the end could not
        // do.
        const int before = ScoreInGame::scoreInGame;
        game.call("GameManagerScore", "ScoreInGame", kHandlers[i].handler);
        EXPECT_EQ(ScoreInGame::scoreInGame - before, 1 << i) << kHandlers[i].handler;
    }
    // Nine rewards from 1 to 256 add up to 511; the bank matches because this game started with
    // nothing stored.
    EXPECT_EQ(ScoreInGame::scoreInWasted, 511);
    EXPECT_EQ(ScoreInGame::scoreInUp, 511);
}

// ---- Runs, doubling and the text ----

TEST(RunScore, EveryLoadStartsARunAndKeepsTheBank) {
    test::TestGame game({{"SaveScoreInUp", i32(40)}});
    // Leftovers of an earlier run, set before the load on purpose so that the zeros below prove
    // the reset.
    ScoreInGame::scoreInGame = 70;
    ScoreInGame::scoreInWasted = 70;
    game.loadText(scoreScene(R"("devideScoreForUp": 2)"));
    game.frames(1);
    EXPECT_EQ(ScoreInGame::scoreInGame, 0);
    EXPECT_EQ(ScoreInGame::scoreInWasted, 0);
    EXPECT_EQ(ScoreInGame::scoreInUp, 40);
    EXPECT_EQ(shownScore(game), "0");
    // The shop text is written only when asked for.
    EXPECT_EQ(game.object("TextUpScore").ui->text, "?");
    game.call("GameManagerScore", "ScoreInUp", "SowCountScorelAgainEvent");
    EXPECT_EQ(game.object("TextUpScore").ui->text, "40");
}

TEST(RunScore, DoublingShowsInTheNextFrameAndLeavesEarnedAndBanked) {
    test::TestGame game;
    startRun(game, R"("coefBossFirst": 150, "devideScoreForUp": 10)");
    game.call("GameManagerScore", "ScoreInGame", "OnDeathBossFirstEvent");
    game.call("GameManagerScore", "ADSx2ScoreInGame", "ActivateButtonADSx2");
    EXPECT_EQ(ScoreInGame::scoreInGame, 300);
    // Unlike a kill, doubling changes only the counter at first; the text catches up in the next
    // frame.
    EXPECT_EQ(shownScore(game), "150");
    game.frames(1);
    EXPECT_EQ(shownScore(game), "300");
    EXPECT_EQ(ScoreInGame::scoreInWasted, 150);
    // 150 / 10 was banked at the kill, and doubling adds nothing to it.
    EXPECT_EQ(ScoreInGame::scoreInUp, 15);
}

TEST(RunScore, SpendingElsewhereShowsWithinAFrameButNotInTheEarnedScore) {
    test::TestGame game;
    startRun(game, R"("coefFirstZombie": 30, "devideScoreForUp": 10)");
    game.call("GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");
    // Spending lowers the counter directly, with no handler called, so the text can only follow
    // through the per-frame update: 30 - 25 = 5.
    ScoreInGame::scoreInGame -= 25;  // a weapon bought during the run
    game.frames(1);
    EXPECT_EQ(shownScore(game), "5");
    EXPECT_EQ(ScoreInGame::scoreInWasted, 30);
}

TEST(RunScore, DoublesOnceARunItsButtonGoesAndTheNextRunOffersItAgain) {
    test::TestGame game;
    const std::string scene = R"({"objects": [
      {"name": "TextScore", "ui": {"text": ""}},
      {"name": "ButtonADSx2", "ui": {"size": [380, 96], "button": true}},
      {"name": "GameManagerScore", "behaviours": {
        "ScoreInGame": {"TextScoreInGame": "TextScore", "coefFirstZombie": 330},
        "ADSx2ScoreInGame": {"ButtonADSx2": "ButtonADSx2"}}}]})";
    const auto offered = [&game] {
        // Looked up again on each call, since every load in the loop builds a new scene.
        return game.scene().get(game.behaviour<ADSx2ScoreInGame>("GameManagerScore").ButtonADSx2)->activeSelf();
    };
    // The second pass stays in the same process, so a used-up mark that survived the load would
    // show here.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        game.loadText(scene);
        game.frames(1);
        EXPECT_TRUE(offered()) << "offered at the start of every run";
        game.call("GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");
        // If each call doubled, 330 would grow to 10560 instead of 660.
        for (int ad = 0; ad < 5; ++ad) game.call("GameManagerScore", "ADSx2ScoreInGame", "ActivateButtonADSx2");
        EXPECT_EQ(ScoreInGame::scoreInGame, 660) << "five rewards in a row double it once";
        EXPECT_EQ(ScoreInGame::scoreInWasted, 330);
        EXPECT_FALSE(offered()) << "the used offer is gone";
    }
}

TEST(RunScore, DoublingAHugeScoreStopsAtTheTopInsteadOfTurningNegative) {
    test::TestGame game;
    startRun(game, R"("devideScoreForUp": 1)");
    // Twice this is 3000000000, beyond the largest int, so the result must be clamped to
    // 2147483647. It is set after startRun because the load zeroes the score.
    ScoreInGame::scoreInGame = 1500000000;
    game.call("GameManagerScore", "ADSx2ScoreInGame", "ActivateButtonADSx2");
    EXPECT_EQ(ScoreInGame::scoreInGame, 2147483647);
}

// ---- The coin target ----

TEST(CoinTarget, IsTheScoreTextsPointInTheWorldRaisedByTheGap) {
    test::TestGame game;
    game.loadText(R"({"objects": [
      {"name": "Main Camera", "camera": {"orthographicSize": 5}},
      {"name": "TextScore", "ui": {"anchor": [0.5, 0], "position": [0, 80], "size": [300, 100], "text": "0"},
       "behaviours": {"PositionTextScore": {"addGapPosition": -0.5}}}]})");
    game.frames(1);
    // 1280 px show 10 world units: 80 px below the top edge is 5 - 0.625.
    EXPECT_FLOAT_EQ(PositionTextScore::textScorePosition.x, 0.0f);
    // That makes 3.875, with the gap of -0.5 added in world units after the conversion from
    // pixels.
    EXPECT_FLOAT_EQ(PositionTextScore::textScorePosition.y, 5.0f - 0.625f - 0.5f);

    // Computed once: a text that moves later is not followed.
    game.object("TextScore").ui->position = {0, 600};
    // Following the text to 600 px would have moved the point down to -0.1875.
    game.frames(1);
    EXPECT_FLOAT_EQ(PositionTextScore::textScorePosition.y, 5.0f - 0.625f - 0.5f);
}

// Without a ui part no camera is needed: x is kept, the gap goes onto y (4 + 0.25) and z is
// dropped.
TEST(CoinTarget, OfAnObjectInTheWorldIsItsPosition) {
    test::TestGame game;
    game.loadText(R"({"objects": [
      {"name": "ScoreAnchor", "position": [1.5, 4, 2], "behaviours": {"PositionTextScore": {"addGapPosition": 0.25}}}]})");
    game.frames(1);
    EXPECT_EQ(PositionTextScore::textScorePosition, (Vec2{1.5f, 4.25f}));
}

}  // namespace
}  // namespace hg::game
