// The trace of the first boss event, as `homeguard sim --trace` writes it for the
// golden script tests/sim/first_boss.sim: what happens, in which order, and when.
// The scene's threshold 1 is 30 kills and its first penalty 25.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/sim_process.hpp"

namespace {

using Json = nlohmann::json;

// The simulator runs once for the suite and the tests only read what it left in the static
// members. A position in events_ stands for order, even among events of one frame that share a
// time. scenes_ holds the positions where games begin, so game n runs from scenes_[n] up to, but
// not including, scenes_[n + 1].
class FirstBossTrace : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One file per process: ctest runs each test of the suite in a process of its own, side by side.
        const auto trace = std::filesystem::path(::testing::TempDir()) /
                           ("first_boss_trace-" + std::to_string(::getpid()) + ".jsonl");
        int status = 0;
        // The returned output is dropped because the trace file is what the tests read; status
        // must be 0 before that file is used.
        hg::test::commandOutput(std::string(HOMEGUARD_BIN) + " sim --scenes " + HOMEGUARD_SCENES_DIR + " --trace " +
                                    trace.string() + " " + HOMEGUARD_TEST_DATA + "/../sim/first_boss.sim",
                                status);
        ASSERT_EQ(status, 0);
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) events_.push_back(Json::parse(line));
        std::filesystem::remove(trace);
        // The two loads of the game scene after the first split the trace into its games.
        for (std::size_t i = 0; i < events_.size(); ++i)
            if (events_[i]["ev"] == "scene") scenes_.push_back(i);
        ASSERT_EQ(scenes_.size(), 3u);
    }

    // The first event at or after `from` (and before `to`) with all of `fields`.
    static std::optional<std::size_t> next(std::size_t from, const Json& fields, std::size_t to = SIZE_MAX) {
        for (std::size_t i = from; i < events_.size() && i < to; ++i) {
            bool all = true;
            // A step names just the fields it cares about, and the event may have more. contains
            // comes first because [] on a missing key would add it to the stored event as null.
            // Numbers compare by value, so 30 and 30.0 match.
            for (const auto& [k, v] : fields.items()) all = all && events_[i].contains(k) && events_[i][k] == v;
            if (all) return i;
        }
        return std::nullopt;
    }
    // Each of `steps` after the one before it; returns where each was found.
    static std::vector<std::size_t> inOrder(std::size_t from, const std::vector<Json>& steps, std::size_t to = SIZE_MAX) {
        std::vector<std::size_t> at;
        for (const Json& step : steps) {
            // Searching from one past the last hit keeps two steps from matching the same event:
            // after a hit at 40 the next search starts at 41. Unrelated events in between are
            // skipped.
            const auto i = next(at.empty() ? from : at.back() + 1, step, to);
            EXPECT_TRUE(i.has_value()) << "missing, or out of order: " << step.dump();
            // A missing step ends the search and leaves the result shorter than steps, so callers
            // assert its size before they index it.
            if (!i) break;
            at.push_back(*i);
        }
        return at;
    }
    static double t(std::size_t i) { return events_[i]["t"].get<double>(); }

    static inline std::vector<Json> events_;
    static inline std::vector<std::size_t> scenes_;
};

TEST_F(FirstBossTrace, TheKillOnTheThresholdStartsTheEventItsBannerAndItsBoss) {
    // Each inner list of string-first pairs becomes a JSON object. Names are matched as the trace
    // spells them, odd spellings included.
    const auto at = inOrder(scenes_[0], {
        {{"ev", "store"}, {"key", "SaveCountKillsWholGame"}, {"value", 30.0}},
        {{"ev", "fire"}, {"event", "Start_1_Event"}},
        {{"ev", "call"}, {"class", "ScriptGamingEvents"}, {"handler", "OnStart_1_Evenr"}},
        {{"ev", "call"}, {"class", "EventFirstSpawnBossFirst"}, {"handler", "StartSpawn"}},
        {{"ev", "create"}, {"name", "BossFirst"}},
        {{"ev", "call"}, {"class", "BossEventBanner"}, {"handler", "ShowEvent1"}},
        {{"ev", "call"}, {"class", "TestShakeCamera"}, {"handler", "ActiveButtonShakeCamera"}},
        {{"ev", "sound"}, {"object", "ApStartBossZombieeffect"}, {"clip", "boss_start"}},
    }, scenes_[1]);
    ASSERT_EQ(at.size(), 8u);
    // at[0] is the kill's store and at[5] the banner call. The event and the boss lie between them
    // in the trace, so equal times at both ends cover them too.
    EXPECT_EQ(t(at[0]), t(at[5])) << "the event, its boss and its banner in the kill's frame";
    EXPECT_NEAR(t(at[7]) - t(at[0]), 1.0 / 60.0, 1e-6) << "the boss enters at its first frame";
}

TEST_F(FirstBossTrace, TheBossFallsInAShowerOfCoinsAndCountsOnceWithItsBar) {
    const auto made = next(scenes_[0], {{"ev", "create"}, {"name", "BossFirst"}});
    ASSERT_TRUE(made.has_value());
    const std::size_t boss = *made;
    // The id ties the removal below to this boss and not to another object of that name.
    const int id = events_[boss]["id"];
    const auto at = inOrder(boss, {
        {{"ev", "create"}, {"name", "HealthBarBoss"}},
        {{"ev", "call"}, {"class", "SpawnCoin"}, {"handler", "OnSpawnCoinBoss"}},
        {{"ev", "sound"}, {"clip", "boss_death"}},
        {{"ev", "call"}, {"class", "ScoreInGame"}, {"handler", "OnDeathBossFirstEvent"}},
        {{"ev", "store"}, {"key", "SaveCountKillsWholGame"}},
        {{"ev", "remove"}, {"id", id}},
        {{"ev", "remove"}, {"name", "HealthBarBoss"}},
    }, scenes_[1]);
    ASSERT_EQ(at.size(), 7u);
    int coins = 0;
    for (std::size_t i = at[1]; i < at[2]; ++i) coins += events_[i]["ev"] == "create" && events_[i]["name"] == "Coin";
    EXPECT_EQ(coins, 8) << "the scene's boss batch, where it fell";
    EXPECT_EQ(t(at[5]), t(at[6])) << "the bar goes in the boss's frame";
    // A wait can end only on a frame, so one frame of 1/60 s is allowed either way, plus 1e-6 for
    // the rounding of the written times.
    EXPECT_NEAR(t(at[3]) - t(at[2]), 1.0, 1.0 / 60.0 + 1e-6) << "its death plays a second before it counts";
    EXPECT_EQ(next(at[3] + 1, {{"ev", "call"}, {"handler", "OnDeathBossFirstEvent"}}, scenes_[1]), std::nullopt);
}

TEST_F(FirstBossTrace, TheStageOpensTheEventsWaitLater) {
    const auto fired = next(scenes_[0], {{"ev", "fire"}, {"event", "Start_1_Event"}});
    ASSERT_TRUE(fired.has_value());
    const std::size_t event = *fired;
    const auto at = inOrder(event, {
        {{"ev", "enable"}, {"class", "SpawnFastSecondZombie"}, {"value", true}},
        {{"ev", "enable"}, {"class", "SpawnBossFirst"}, {"value", true}},
    }, scenes_[1]);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(t(at[0]) - t(event), 20.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(FirstBossTrace, ABossLeftStandingCostsItsPenaltyAndTheNextGameStartsOnStageZero) {
    const auto made = next(scenes_[1], {{"ev", "create"}, {"name", "BossFirst"}});
    ASSERT_TRUE(made.has_value());
    const std::size_t boss = *made;
    // 30 kills less the penalty of 25 leave the 5 written here.
    const auto at = inOrder(boss, {
        {{"ev", "call"}, {"class", "OpenCloseWasted"}, {"handler", "OnDestroyHomeEvent"}},
        {{"ev", "store"}, {"key", "SaveCountKillsWholGame"}, {"value", 5.0}},
    }, scenes_[2]);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(t(at[0]), t(at[1])) << "the penalty is taken as the home falls";
    // This looks back before the boss was made: the search ends at its creation, so the stage must
    // have been open already.
    EXPECT_EQ(next(scenes_[1], {{"ev", "enable"}, {"class", "SpawnFastSecondZombie"}, {"value", true}}, boss).has_value(),
              true) << "the game after the boss's death starts on stage 1";
    // Without an end the search runs through the rest of the trace; 5 kills lie below the
    // threshold of 30.
    EXPECT_EQ(next(scenes_[2], {{"ev", "enable"}, {"class", "SpawnFastSecondZombie"}, {"value", true}}), std::nullopt)
        << "the penalised count opens no stage";
}

}  // namespace
