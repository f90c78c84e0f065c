/*
 * Checks the game-over screen: the earned score counts up over time, the best score is stored when
 * beaten, and a seal event follows the count. A test first opens a field with an optional stored
 * best, then triggers the game over and steps frames, reading texts, store and recorder in
 * between. The order matters, because opening loads a scene and the earned score has to be set
 * after that. Timings assume 60 frames a second, so the one-second count needs a little over 60
 * frames.
 */
#include "game/economy/score_in_wasted.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::FieldSetup;

class ScoreInWastedTest : public test::LostRunTest {
protected:
    // A count-up of 1 s for any positive score; the seal event reaches a recorder.
    void open(std::optional<int> storedBest, int sceneBest = 0) {
        std::map<std::string, StoredValue> stored;
        // Without a value the key is left out altogether, which is a different case from a stored
        // 0.
        if (storedBest) stored["SaveHighScoreInWasted"] = test::storedInt(*storedBest);
        FieldSetup s;
        // The trailing comma is needed because this text is spliced in front of other objects.
        s.extraObjects = R"({"name": "Seal", "behaviours": {"Recorder": {"label": "seal"}}},)";
        s.scoreInWasted = R"("minTime": 0.25, "maxTime": 1.0, "highScoreInWasted": )" + std::to_string(sceneBest) +
                          R"(, "SpawnSealEvent": [{"object": "Seal", "class": "Recorder", "handler": "Record"}])";
        openField(s, std::move(stored));
    }
    // The best score and the count-up as the home's fall asks for them, with the screen up.
    void gameOver(int earned) {
        // The screen goes up first, since the count-up does not advance behind a closed one.
        test::anyObject(scene(), "Wasted")->setActive(true);
        ScoreInGame::scoreInWasted = earned;
        game->call("GameManagerScore", "ScoreInWasted", "ShowScoreInEasted");
    }
    std::string text(const char* name) { return test::anyObject(scene(), name)->ui->text.value_or(""); }
    // True for exactly one seal, so a second event would make this false again.
    bool sealed() { return test::Recorder::calls == std::vector<std::string>{"seal"}; }
};

struct BestCase {
    const char* name;
    std::optional<int> storedBest;
    int sceneBest;
    int earned;
    int best;
    bool stored;  // the best was written
};

// The base is already a test fixture, so only the parameter interface is added.
class BestScore : public ScoreInWastedTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, IsStoredAtOnceAndSealedAfterTheCountUpOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    open(c.storedBest, c.sceneBest);
    gameOver(c.earned);

    // Before a single frame of the count-up.
    EXPECT_EQ(game->store().hasKey("SaveHighScoreInWasted"), c.stored || c.storedBest.has_value());
    if (c.stored) {
        EXPECT_EQ(game->store().getInt("SaveHighScoreInWasted"), c.best);
    }
    EXPECT_FALSE(sealed());

    // About 1.17 s, enough for the count to end and the seal to follow.
    game->frames(70);
    EXPECT_EQ(text("TextScore"), std::to_string(c.earned));
    EXPECT_EQ(text("TextHighScore"), std::to_string(c.best));
    EXPECT_EQ(sealed(), c.stored);
}

// The pair 201 and 200 against a best of 200 fixes the comparison as strictly greater. In the last
// case 250 loses to the scene's 300, and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Runs, BestScore,
    ::testing::Values(BestCase{"FirstRunOfAFreshGameSetsTheBest", std::nullopt, 0, 120, 120, true},
                      BestCase{"BeatingTheStoredBest", 200, 0, 201, 201, true},
                      BestCase{"EqualToTheBestIsNoRecord", 200, 0, 200, 200, false},
                      BestCase{"BelowTheBest", 200, 0, 150, 200, false},
                      BestCase{"NothingStoredFallsBackToTheSceneBest", std::nullopt, 300, 250, 300, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScoreInWastedTest, CountsUpOverTheLongestTimeWithTheBestShownFromTheStart) {
    open(1000);
    gameOver(600);
    game->frames(30);  // half-way
    const int halfway = std::stoi(text("TextScore"));
    // Half of 600 is 300; the wide margin leaves room for a few frames' difference in when the
    // count starts.
    EXPECT_GT(halfway, 200);
    EXPECT_LT(halfway, 400);
    EXPECT_EQ(text("TextHighScore"), "1000");
    // 62 frames in all, just past the full second.
    game->frames(32);
    EXPECT_EQ(text("TextScore"), "600");
    EXPECT_EQ(text("TextHighScore"), "1000");
}

// No frame runs here, so the call itself must write both texts; 0 does not beat 40, hence no seal.
TEST_F(ScoreInWastedTest, ZeroScoreShowsZeroAtOnce) {
    open(40);
    gameOver(0);
    EXPECT_EQ(text("TextScore"), "0");
    EXPECT_EQ(text("TextHighScore"), "40");
    EXPECT_FALSE(sealed());
}

TEST_F(ScoreInWastedTest, PauseHoldsTheCountUp) {
    open(std::nullopt);
    gameOver(600);
    game->frames(30);
    const std::string held = text("TextScore");
    game->engine().setTimeScale(0.0f);
    // More than three seconds of frames at time scale 0, which would finish the count if it
    // ignored the scale.
    game->frames(200);
    EXPECT_EQ(text("TextScore"), held);
    EXPECT_FALSE(sealed());
    game->engine().setTimeScale(1.0f);
    // Together with the 30 frames before the pause this makes 62, so the count must resume where
    // it stopped and not start over.
    game->frames(32);
    EXPECT_EQ(text("TextScore"), "600");
    EXPECT_TRUE(sealed());
}

TEST_F(ScoreInWastedTest, TheCountUpPlaysOnTheOpenScreenAndEndsOnTheRunsScore) {
    open(std::nullopt);
    game->behaviour<ScoreInGame>("GameManagerScore").coefFirstZombie = 40;
    // Both counters start equal so that the run's own text and the final count can be compared at
    // the end.
    ScoreInGame::scoreInGame = ScoreInGame::scoreInWasted = 300;
    homeFalls();
    GameObject& screen = *test::anyObject(scene(), "Wasted");
    // Long enough for a count started at the fall to show something, yet before the screen opens.
    game->run(0.7);
    EXPECT_FALSE(screen.activeInHierarchy());
    EXPECT_EQ(text("TextScore"), "") << "nothing counts behind the closed screen";
    // A kill lands while the field plays on.
    game->call("GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");
    // Waits for the screen for at most 120 frames, so a screen that stays closed fails the test
    // instead of hanging it.
    for (int f = 0; f < 120 && !screen.activeInHierarchy(); ++f) game->frames(1);
    ASSERT_TRUE(screen.activeInHierarchy());
    std::vector<std::string> shown;
    for (int f = 0; f < 90; ++f) {
        game->frames(1);
        // Keeps a value only when it differs from the previous one, so the size counts visible
        // steps, not frames.
        if (shown.empty() || shown.back() != text("TextScore")) shown.push_back(text("TextScore"));
    }
    EXPECT_GE(shown.size(), 20u) << "counted up in view, frame by frame";
    // 300 plus the late kill's 40: the count takes the score as it stands when the screen opens,
    // not when the home fell.
    EXPECT_EQ(shown.back(), "340");
    EXPECT_EQ(shown.back(), text("RunScore")) << "the screen and the run's own score agree";
    // The stored best includes the late kill too, although the home had already fallen.
    EXPECT_EQ(game->store().getInt("SaveHighScoreInWasted"), 340);
}

}  // namespace
}  // namespace hg::game
