#include "game/ads/rewarded_placements.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/economy/score_in_game.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::TestGame;

// The game scene, its run started and its ads loaded, with 40 points of run score.
class RewardedTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadScene(1);
        game.frames(1);
        game.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
        game.run(0.5);
        ScoreInGame::scoreInGame = 40;
    }
    int adEvents(const std::string& op) {
        int n = 0;
        for (const Json& j : game.trace({"ad"})) n += j["op"] == op;
        return n;
    }
    int fired(const std::string& event) {
        int n = 0;
        for (const Json& j : game.trace({"fire"})) n += j["event"] == event;
        return n;
    }
    // Watched to the end, then closed; or closed as soon as it shows.
    void watch(bool toTheEnd) {
        ASSERT_TRUE(game.engine().adOnScreen());
        if (toTheEnd) game.run(game.engine().adPanel()->remaining);
        game.ads().close();
        game.frames(1);
        ASSERT_FALSE(game.engine().adOnScreen());
    }

    TestGame game;
};

struct RewardCase {
    const char* name;
    const char* cls;
    const char* handler;
    const char* event;  // fired by the reward
    bool watched;
    int score;          // the run score after
    float timeScale;    // after
};

class Rewards : public RewardedTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, AreEarnedOnlyByWatchingToTheEnd) {
    const RewardCase& c = GetParam();
    game.call("GameManagerADS", c.cls, c.handler);
    game.frames(1);
    watch(c.watched);
    EXPECT_EQ(fired(c.event), c.watched ? 1 : 0);
    EXPECT_EQ(adEvents("reward"), c.watched ? 1 : 0);
    EXPECT_EQ(ScoreInGame::scoreInGame, c.score);
    EXPECT_EQ(game.engine().timeScale(), c.timeScale);
}

const RewardCase kRewards[] = {
    {"score_watched", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent", "ADSWatchMultiplyScore", true, 80, 1.0f},
    {"score_closed_early", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent", "ADSWatchMultiplyScore", false, 40, 1.0f},
    {"energe_pipe_watched", "ADS1EnergePipe", "OnStartWatch1EnergePipeEvent", "ADSWatch1EneggePipe", true, 40, 0.0f},
    {"energe_pipe_closed_early", "ADS1EnergePipe", "OnStartWatch1EnergePipeEvent", "ADSWatch1EneggePipe", false, 40, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Ads, Rewards, ::testing::ValuesIn(kRewards), [](const auto& test) { return std::string(test.param.name); });

// From the pause screen: the ad comes and goes over it, and the player is back on
// the same pause screen. The doubling is once a run: its button goes once used.
TEST_F(RewardedTest, ThePauseScreenDoublesTheScoreOnceARunAndItsButtonGoes) {
    ASSERT_TRUE(game.engine().press(game.object("ButtonPause")));
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonADSx2")));
    game.frames(1);
    watch(true);
    EXPECT_EQ(ScoreInGame::scoreInGame, 80);
    EXPECT_EQ(game.engine().timeScale(), 0.0f) << "still paused";
    EXPECT_TRUE(game.object("PauseScreen").activeInHierarchy());
    EXPECT_EQ(game.scene().find("ButtonADSx2"), nullptr) << "used: the offer is gone for this run";
    game.call("GameManagerADS", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent");
    game.run(1.0);
    if (game.engine().adOnScreen()) watch(true);
    EXPECT_EQ(ScoreInGame::scoreInGame, 80) << "a second reward in the run doubles nothing";
}

// A tap while the ad loads says so on its button, and the ad comes by itself once
// loaded; a failed load says so too, and the next tap tries again. A player who
// leaves the screen meanwhile gets no ad over the run.
TEST_F(RewardedTest, ATapWhileTheAdLoadsIsAnsweredAndTheAdComesWhenLoaded) {
    ASSERT_TRUE(game.engine().press(game.object("ButtonPause")));
    game.frames(1);
    const std::string own = game.object("ButtonADSx2").ui->text.value_or("");
    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Hold);
    game.call("GameManagerADS", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent");
    game.frames(1);
    watch(false);  // the first ad, used up without reward: the next is asked for afresh
    ASSERT_TRUE(game.engine().press(game.object("ButtonADSx2")));
    game.run(1.0);
    EXPECT_FALSE(game.engine().adOnScreen());
    EXPECT_EQ(game.object("ButtonADSx2").ui->text, "AD LOADING...");
    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Load);
    game.frames(3);
    EXPECT_TRUE(game.engine().adOnScreen()) << "it came while the button was still there";
    watch(false);
    EXPECT_EQ(game.object("ButtonADSx2").ui->text, own);

    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Fail);
    ASSERT_TRUE(game.engine().press(game.object("ButtonADSx2")));
    game.run(1.0);
    EXPECT_EQ(game.object("ButtonADSx2").ui->text, "NO AD NOW: TAP TO RETRY");

    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Hold);
    ASSERT_TRUE(game.engine().press(game.object("ButtonADSx2")));
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonResume")));
    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Load);
    game.run(1.0);
    EXPECT_FALSE(game.engine().adOnScreen()) << "back in play: the ad waits for the next tap";
}

// A tap while the ad still loads does not start its wait again.
TEST_F(RewardedTest, TapsWhileTheAdLoadsLeaveItsRequestGoingOn) {
    game.call("GameManagerADS", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent");
    game.frames(1);
    watch(false);
    game.ads().setOutcome(AdKind::Rewarded, AdOutcome::Hold);
    const int requests = adEvents("request");
    for (int i = 0; i < 5; ++i) {
        game.call("GameManagerADS", "ADSMultiplyScore", "OnStartWatchMultiplyScoreEvent");
        game.frames(10);
    }
    EXPECT_EQ(adEvents("request"), requests + 1);
    EXPECT_FALSE(game.engine().adOnScreen());
}

}  // namespace
}  // namespace hg::game
