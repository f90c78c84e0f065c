/*
 * Exercises two interstitial placements through a headless game. One counts lost runs in the store
 * and shows at the game-over screen once its count is due and an ad has loaded; the other counts
 * game time and holds a due ad until a break in play. The first group reloads the scene for each
 * lost run inside one game, so the stored count and the ad trace carry over between loads. The
 * second uses a small timer scene and opens breaks through the pause screen or through static
 * screen flags, which outlive a game and so must be lowered again.
 */
#include "game/ads/interstitial_placements.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/defences/lost_run_field.hpp"
#include "game/economy/upgrades.hpp"
#include "game/flow/game_over.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::TestGame;

// Adds the result of the comparison, 0 or 1, for each traced ad entry, so an op that never
// occurred gives 0.
int adEvents(TestGame& game, const std::string& op) {
    int n = 0;
    for (const Json& j : game.trace({"ad"})) n += j["op"] == op;
    return n;
}

// ---- Between runs: every third lost run, counted across restarts ----

struct LostRuns {
    const char* name;
    // When empty, the key is left out of the store altogether, which is a different start from a
    // stored 0.
    std::optional<int> stored;       // "ADSCountLose" when the game starts
    std::vector<AdOutcome> runs;     // what the interstitial's load does, run by run
    // Indexed together with runs, so both lists need the same length.
    std::vector<int> counts;         // "ADSCountLose" after each lost run
    // Zero-based, while the trace text counts from one: 2 here is "lost run 3".
    int shownAt;                     // the run that shows the interstitial
};

class BetweenRuns : public test::LostRunTest, public ::testing::WithParamInterface<LostRuns> {
protected:
    // The game-over screen fires the placement, as in the game scene.
    static test::FieldSetup field() {
        test::FieldSetup s;
        // The fragment ends in a comma because more objects follow it in the scene text; the one
        // below starts with a comma because it continues a list of members.
        s.extraObjects = R"({"name": "GameManagerADS", "behaviours": {"ASDInitialize": {},
            "ADSBetwinSheets": {"adsCountLoss": 3, "interstitialUnitId": "between"}}},)";
        s.wastedExtras = R"(, "ShowBetwinADSEvent": [{"object": "GameManagerADS", "class": "ADSBetwinSheets",
                                                     "handler": "OnStartWatchBetwinADSEvent"}])";
        return s;
    }
};

// The count returns to 0 only when the ad shows, not when it reaches 3. With loads held back it
// reads 1, 2, 3, 4, 5 and stays due, and the sixth run, whose ad loads, shows it and stores 0.
TEST_P(BetweenRuns, TheLostRunThatFindsTheInterstitialLoadedAndDueShowsItAndStoresZero) {
    const LostRuns& c = GetParam();
    std::map<std::string, StoredValue> stored;
    if (c.stored) stored["ADSCountLose"] = test::storedInt(*c.stored);
    for (std::size_t run = 0; run < c.runs.size(); ++run) {
        SCOPED_TRACE("lost run " + std::to_string(run + 1));
        // Each run is a new load of the scene, which requests a fresh interstitial.
        if (run == 0) game = std::make_unique<TestGame>(stored);
        // Set before the scene is loaded, because that load makes the request this outcome
        // answers. The game itself is built on the first pass alone, so the store survives into
        // the next run.
        game->ads().setOutcome(AdKind::Interstitial, c.runs[run]);
        game->loadText(test::lostRunField(field()));
        game->frames(2);
        homeFalls();
        // Gives the fall of the home time to lead to the game-over screen, which fires the
        // placement.
        game->run(1.6);
        EXPECT_EQ(game->store().getInt("ADSCountLose"), c.counts[run]);
        EXPECT_EQ(game->engine().adOnScreen(), static_cast<int>(run) == c.shownAt);
        if (game->engine().adOnScreen()) {
            game->ads().close();
            game->frames(1);
        }
    }
    // The checks in the loop look at the screen at one moment per run; the trace covers the time
    // between them as well.
    EXPECT_EQ(adEvents(*game, "shown"), 1);
}

// In the restart case the stored 2 becomes 3 with the first loss, so the ad is due in run index 0
// and the count is back at 0.
const LostRuns kLostRuns[] = {
    {"third_run_shows_it", std::nullopt, {AdOutcome::Load, AdOutcome::Load, AdOutcome::Load}, {1, 2, 0}, 2},
    {"restart_with_two_stored", 2, {AdOutcome::Load}, {0}, 0},
    {"still_loading_counts_on_until_one_loads", std::nullopt,
     {AdOutcome::Hold, AdOutcome::Hold, AdOutcome::Hold, AdOutcome::Hold, AdOutcome::Hold, AdOutcome::Load},
     {1, 2, 3, 4, 5, 0}, 5},
    {"failed_loads_count_on_until_one_loads", std::nullopt,
     {AdOutcome::Fail, AdOutcome::Fail, AdOutcome::Fail, AdOutcome::Fail, AdOutcome::Load}, {1, 2, 3, 4, 0}, 4},
};
// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ads, BetweenRuns, ::testing::ValuesIn(kLostRuns),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- On a timer of game time ----

// The timer with a pause screen, so play can be broken off as a player would.
const char* kTimerScene = R"({"objects": [
    {"name": "GameManagerADS", "behaviours": {"ASDInitialize": {}}},
    {"name": "ADSTimer", "persistent": true,
     "behaviours": {"ADSTimeDontDestroidOBJ": {"TimeRechargeADS": 10, "interstitialUnitId": "timer"}}},
    {"name": "PauseScreen", "ui": {"size": [720, 1280], "color": [0, 0, 0, 0.7]}},
    {"name": "GameManagerPause", "behaviours": {"Pause": {"PauseUI": "PauseScreen"}}}]})";

class TimedInterstitial : public ::testing::Test {
protected:
    // Breaks are class-wide: no screen of an earlier test may stand open here.
    void SetUp() override {
        OpenCloseWasted::boolOpenWasted = false;
        OpenCloseStoreUp::bollOpenUp = false;
    }
    // Moves the game on before it looks, so even a check that expects false uses up time and the
    // order of the calls matters.
    bool shownAfter(double seconds) {
        game.run(seconds);
        return game.engine().adOnScreen();
    }
    TestGame game;
};

TEST_F(TimedInterstitial, FallingDueInPlayItWaitsForThePauseAndShowsThereOnce) {
    game.loadText(kTimerScene);
    game.frames(1);
    // Thirty seconds at time scale 0 are three times the wait, yet none of it counts: afterwards
    // 9.9 s is still short of 10 and a further 0.2 s passes it.
    game.engine().setTimeScale(0.0f);
    game.run(30.0);
    game.engine().setTimeScale(1.0f);
    EXPECT_FALSE(shownAfter(9.9));
    EXPECT_FALSE(shownAfter(0.2)) << "due in the middle of play: it waits";
    EXPECT_TRUE(game.behaviour<ADSTimeDontDestroidOBJ>("ADSTimer").boolShowDue);
    // The ad stays due across further whole cycles of 10 s instead of showing in play.
    EXPECT_FALSE(shownAfter(20.0)) << "still playing, the timer counting on";
    game.call("GameManagerPause", "Pause", "ActivateButtonOpenPause");
    ASSERT_TRUE(shownAfter(0.05)) << "the pause is a break";
    game.ads().close();
    game.frames(1);
    game.call("GameManagerPause", "Pause", "ActivateButtonClosePause");
    game.run(1.0);
    game.call("GameManagerPause", "Pause", "ActivateButtonOpenPause");
    EXPECT_FALSE(shownAfter(1.0)) << "shown once; later cycles find it not loaded";
    EXPECT_EQ(adEvents(game, "shown"), 1);
    // A single request over the whole test means a single ad to show, which is why the second
    // pause stays empty.
    EXPECT_EQ(adEvents(game, "request"), 1);
}

TEST_F(TimedInterstitial, TheGameOverScreenAndTheShopAreBreaksAndTheWaitGoesOnMeanwhile) {
    // Walks pointers to the two static flags so that both breaks go through the same steps. Each
    // pass has its own game with an unspent ad, and the flag is lowered at the end, or the next
    // pass would begin inside a break.
    for (bool* screen : {&OpenCloseWasted::boolOpenWasted, &OpenCloseStoreUp::bollOpenUp}) {
        SCOPED_TRACE(screen == &OpenCloseStoreUp::bollOpenUp ? "shop" : "game over");
        TestGame g;
        g.loadText(kTimerScene);
        g.run(10.1);
        EXPECT_FALSE(g.engine().adOnScreen());
        *screen = true;
        g.frames(2);
        EXPECT_TRUE(g.engine().adOnScreen());
        *screen = false;
    }
}

// Here the break is open before the ad falls due, so no opening of a screen triggers it; the timer
// must look at the flag when its 10 s end. Time scale is left at 1, so the wait goes on under the
// screen.
TEST_F(TimedInterstitial, DueWhileTheGameOverScreenStandsOverRunningTimeItShowsAtOnce) {
    game.loadText(kTimerScene);
    game.frames(1);
    OpenCloseWasted::boolOpenWasted = true;
    EXPECT_FALSE(shownAfter(9.9));
    EXPECT_TRUE(shownAfter(0.2));
    OpenCloseWasted::boolOpenWasted = false;
}

TEST_F(TimedInterstitial, ASecondLoadOfItsSceneKeepsOneTimerWhoseWaitGoesOn) {
    game.loadText(kTimerScene);
    game.run(6.0);
    // The timer object is persistent, so it survives this load while the scene text brings a
    // second one, which must go.
    game.loadText(kTimerScene);
    int timers = 0;
    for (Handle h : game.scene().objects())
        if (const GameObject* o = game.scene().get(h); o && o->get<ADSTimeDontDestroidOBJ>()) ++timers;
    EXPECT_EQ(timers, 1);
    // 6.0 + 3.9 = 9.9 s since the first load, and 0.2 s more passes 10. A wait begun again by the
    // second load would stand at only about 4.1 s.
    game.run(3.9);
    EXPECT_FALSE(game.behaviour<ADSTimeDontDestroidOBJ>("ADSTimer").boolShowDue);
    game.run(0.2);
    EXPECT_TRUE(game.behaviour<ADSTimeDontDestroidOBJ>("ADSTimer").boolShowDue) << "the first load's wait ended on time";
    game.call("GameManagerPause", "Pause", "ActivateButtonOpenPause");
    EXPECT_TRUE(shownAfter(0.05));
    EXPECT_EQ(adEvents(game, "request"), 1);
}

}  // namespace
}  // namespace hg::game
