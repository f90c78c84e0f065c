/*
 * Checks the kill counter from a single kill up to the levels of the real game scene. A call to
 * OnDeathEnemyEvent adds one to a static count, stores it and then fires the events whose
 * threshold equals the new count. The first tests wire those events to recorders in a small scene,
 * the next ones read the kill bar that follows the count, and the last ones let the game scene's
 * own wiring change enemy health and spawn intervals. Count and thresholds are static, so each
 * test supplies the values it depends on.
 */
#include "game/flow/progres_game.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/enemies/walker_zombies.hpp"
#include "support/test_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/spawning/timed_spawners.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The count is kept as a float, so a stored value has to carry that type as well.
StoredValue f32(float v) { return {StoredType::Float, 0, v}; }

// Takes the thresholds for events 1 to 4 in order; they may be equal, and then their events fire
// at the same kill.
void setThresholds(std::array<int, 4> t) {
    ScriptGamingEvents::_1_EventSpawnBossFirstStatic = t[0];
    ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic = t[1];
    ScriptGamingEvents::_3_EventSpawnBossTirdStatic = t[2];
    ScriptGamingEvents::_4_EventSpawnBombBossFourStatic = t[3];
}

// Every event of the kill counter reaches a recorder named after it.
std::string counterScene(int defoltCount) {
    std::string recorders;
    std::string events;
    const std::pair<const char*, const char*> wired[] = {
        {"ChangeLevel_0_1_Event", "Level_0_1"}, {"ChangeLevel_1_2_Event", "Level_1_2"},
        {"ChangeLevel_2_3_Event", "Level_2_3"}, {"ChangeLevel_3_4_Event", "Level_3_4"},
        {"Start_1_Event", "Start_1"},           {"Start_2_Event", "Start_2"},
        {"Start_3_Event", "Start_3"},           {"Start_4_Event", "Start_4"},
    };
    for (const auto& [event, label] : wired) {
        // A recorder ends with a comma because the manager object follows the last one; an event
        // starts with a comma because it comes after defoltCountKillsGame.
        recorders += R"({"name": ")" + std::string(label) + R"(", "behaviours": {"Recorder": {"label": ")" + label + R"("}}},)";
        events += R"(, ")" + std::string(event) + R"(": [{"object": ")" + label + R"(", "class": "Recorder", "handler": "Record"}])";
    }
    return R"({"objects": [)" + recorders + R"(
      {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {"defoltCountKillsGame": )" +
           std::to_string(defoltCount) + events + "}}}]}";
}

struct ThresholdCase {
    const char* name;
    std::optional<float> stored;  // the count of earlier runs
    // Used as the starting count only when nothing is stored.
    int defoltCount;
    std::array<int, 4> thresholds;
    int kills;
    // Labels in firing order. Level_0_1 is wired too but stands in no row, so the test fails if
    // that event fires.
    std::vector<std::string> fired;
};

// The count is compared after the kill is added. A stored 4 becomes 5 and meets threshold 1, while
// a stored 5 becomes 6 and passes it by. In the long walk, 18 kills take the count from 3 to 21,
// meeting 5, 10, 15 and 20 once each.
const ThresholdCase kThresholdCases[] = {
    {"FirstKillOfAFreshGameFiresNothing", std::nullopt, 0, {5, 10, 15, 20}, 1, {}},
    {"DefaultCountCountsTowardsThreshold1", std::nullopt, 4, {5, 10, 15, 20}, 1, {"Start_1"}},
    {"LandingOnThreshold1StartsEvent1Only", 4.0f, 0, {5, 10, 15, 20}, 1, {"Start_1"}},
    {"LandingOnThreshold2StartsThenChangesLevel", 9.0f, 0, {5, 10, 15, 20}, 1, {"Start_2", "Level_1_2"}},
    {"LandingOnThreshold3StartsThenChangesLevel", 14.0f, 0, {5, 10, 15, 20}, 1, {"Start_3", "Level_2_3"}},
    {"LandingOnThreshold4StartsThenChangesLevel", 19.0f, 0, {5, 10, 15, 20}, 1, {"Start_4", "Level_3_4"}},
    {"KillsWalkingPastEveryThresholdFireEachOnce", 3.0f, 0, {5, 10, 15, 20}, 18,
     {"Start_1", "Start_2", "Level_1_2", "Start_3", "Level_2_3", "Start_4", "Level_3_4"}},
    {"EqualThresholdsBothFireInOrder", 9.0f, 0, {5, 10, 10, 20}, 1, {"Start_2", "Level_1_2", "Start_3", "Level_2_3"}},
    {"AllFourEqualFireEverythingInOrder", 6.0f, 0, {7, 7, 7, 7}, 1,
     {"Start_1", "Start_2", "Level_1_2", "Start_3", "Level_2_3", "Start_4", "Level_3_4"}},
    {"StoredCountOnAThresholdNeverFiresIt", 5.0f, 0, {5, 10, 15, 20}, 1, {}},
    {"StoredCountPastEveryThresholdFiresNothing", 50.0f, 0, {5, 10, 15, 20}, 3, {}},
};

class Thresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Thresholds, FireExactlyAtEqualityInTheListedOrder) {
    const ThresholdCase& c = GetParam();
    std::map<std::string, StoredValue> stored;
    if (c.stored) stored["SaveCountKillsWholGame"] = f32(*c.stored);
    test::TestGame game(stored);
    // Setting them before the load works here because this scene holds just recorders and the
    // counter, and nothing that brings its own thresholds.
    setThresholds(c.thresholds);
    game.loadText(counterScene(c.defoltCount));
    game.frames(1);
    // One kill per call, so the count can't jump over a threshold.
    for (int i = 0; i < c.kills; ++i) game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");

    EXPECT_EQ(test::Recorder::calls, c.fired);
    // A stored count replaces the default instead of adding to it: stored 4 with one kill gives 5,
    // and default 4 with nothing stored gives 5 too.
    const float expected = c.stored.value_or(static_cast<float>(c.defoltCount)) + static_cast<float>(c.kills);
    EXPECT_EQ(ProgresGame::countKillsWholGame, expected);
    // Matters for the rows with nothing stored, where the key exists only if a kill wrote it.
    ASSERT_TRUE(game.store().hasKey("SaveCountKillsWholGame"));
    EXPECT_EQ(game.store().getFloat("SaveCountKillsWholGame"), expected);
}

INSTANTIATE_TEST_SUITE_P(KillCount, Thresholds, ::testing::ValuesIn(kThresholdCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The order matters to a handler that reads the stored count: it has to find the new one.
TEST(KillCount, IsStoredBeforeTheThresholdEventsFire) {
    test::TestGame game({{"SaveCountKillsWholGame", f32(9.0f)}});
    setThresholds({5, 10, 15, 20});
    game.loadText(counterScene(0));
    game.frames(1);
    game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");

    std::vector<std::string> seen;
    // Writes and events go into one list, so their order relative to each other shows. The list is
    // compared whole, and a further write or event would fail the test.
    for (const Json& line : game.trace({"store", "fire"}))
        seen.push_back(line["ev"] == "store" ? line["key"].get<std::string>() + "=" + line["value"].dump()
                                             : line["event"].get<std::string>());
    EXPECT_EQ(seen, (std::vector<std::string>{"SaveCountKillsWholGame=10.0", "Start_2_Event", "ChangeLevel_1_2_Event"}));
}

// Firing depends on the count alone, with no memory of earlier firings. The first kill makes 5,
// the penalty leaves 2, and three more kills make 3, 4 and 5 again.
TEST(KillCount, ThresholdFiresAgainAfterAPenaltyBringsTheCountBelowIt) {
    test::TestGame game({{"SaveCountKillsWholGame", f32(4.0f)}});
    setThresholds({5, 10, 15, 20});
    game.loadText(counterScene(0));
    game.frames(1);
    game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
    ProgresGame::countKillsWholGame -= 3.0f;  // a boss left alive at game over
    for (int i = 0; i < 3; ++i) game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
    EXPECT_EQ(test::Recorder::calls, (std::vector<std::string>{"Start_1", "Start_1"}));
}

// ---- The kill bar ----

struct BarCase {
    float count;
    int endKills;
    // Count divided by endKills, held between 0 and 1: 30 of 40 gives 0.75, 95 of 40 stays at 1
    // and -3 gives 0. With endKills 0 the bar counts as full.
    float fill;
};

class KillBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(KillBar, FillsWithTheCountAndStaysFull) {
    const BarCase& c = GetParam();
    test::TestGame game({{"SaveCountKillsWholGame", f32(c.count)}});
    // The bar starts at 0.25, which differs from the expected fill in the rows other than 10 of
    // 40, so a bar that isn't updated is noticed.
    game.loadText(R"({"objects": [
      {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {}}},
      {"name": "KillBarFill", "ui": {"image": true, "fillAmount": 0.25}},
      {"name": "KillBar", "behaviours": {"ProgresBarKills": {"image": "KillBarFill", "endKills": )" +
                  std::to_string(c.endKills) + "}}}]}");
    game.frames(1);
    EXPECT_FLOAT_EQ(game.object("KillBarFill").ui->fillAmount, c.fill);
}

INSTANTIATE_TEST_SUITE_P(Counts, KillBar,
                         ::testing::Values(BarCase{0, 40, 0.0f}, BarCase{10, 40, 0.25f}, BarCase{30, 40, 0.75f},
                                           BarCase{40, 40, 1.0f}, BarCase{95, 40, 1.0f}, BarCase{-3, 40, 0.0f},
                                           BarCase{0, 0, 1.0f}));

// The count starts at 0 with nothing stored, so one kill of four fills a quarter; the frame after
// the kill lets the bar catch up.
TEST(KillBar, FollowsEveryKill) {
    test::TestGame game;
    game.loadText(R"({"objects": [
      {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {}}},
      {"name": "KillBarFill", "ui": {"image": true}},
      {"name": "KillBar", "behaviours": {"ProgresBarKills": {"image": "KillBarFill", "endKills": 4}}}]})");
    game.frames(1);
    game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
    game.frames(1);
    EXPECT_FLOAT_EQ(game.object("KillBarFill").ui->fillAmount, 0.25f);
}


// ---- The level changes of the game scene reach every enemy created after them ----

struct LevelCase {
    const char* name;
    // Also the slot of the health and interval arrays that holds this level's value; slot 0 holds
    // the value in use.
    int level;
    int killsBefore;  // one short of the threshold that applies the level
};

class GameSceneLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GameSceneLevels, ReachWalkersAndSpawnersCreatedAfterThem) {
    const LevelCase& c = GetParam();
    test::TestGame game({{"SaveCountKillsWholGame", f32(static_cast<float>(c.killsBefore))}});
    game.loadScene(1);
    setThresholds({5, 10, 15, 20});  // after the load, which sets the scene's own
    game.frames(2);

    // Expected values are read from the scene's own templates and spawners, so changed balance
    // numbers don't break the test. They are copied before the kill, which changes the values in
    // use.
    const FirstZombie& walker = *game.scene().findTemplate("FirstZombie")->get<FirstZombie>();
    const ArmoredThirdZombie& armored = *game.scene().findTemplate("ArmoredThirdZombie")->get<ArmoredThirdZombie>();
    const float walkerHealth[] = {walker.health[1], walker.health[2], walker.health[3],
                                  walker.health[4]};
    const float armoredHealth[] = {armored.health[1], armored.health[2],
                                   armored.health[3], armored.health[4]};
    const auto& spawner = game.behaviour<SpawnFirstZombie>("Spawner");
    const float intervals[] = {spawner.interval[1], spawner.interval[2], spawner.interval[3], spawner.interval[4]};
    const auto* armoredSpawner = game.object("Spawner").get<SpawnArmoredThirdZombie>();
    ASSERT_TRUE(armoredSpawner);
    const float armoredIntervals[] = {armoredSpawner->interval[1], armoredSpawner->interval[2],
                                      armoredSpawner->interval[3], armoredSpawner->interval[4]};
    // The copies leave out slot 0, so level 2 is at index 1, which came from slot 2.
    const int i = c.level - 1;

    // This kill lands on the threshold: 9 becomes 10 for level 2, 14 becomes 15 for level 3, 19
    // becomes 20 for level 4.
    game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");

    EXPECT_EQ(game.store().getFloat("SaveHealthFirstZombie"), walkerHealth[i]);
    EXPECT_EQ(game.store().getFloat("SaveHealthArmoredThirdZombie"), armoredHealth[i]);
    EXPECT_EQ(game.store().getFloat("SaveTimeSpawnFirstZombie"), intervals[i]);
    EXPECT_EQ(game.store().getFloat("SaveTimeSpawnArmoredThirdZombie"), armoredIntervals[i]);
    // The spawner already in the scene changes at once; it is read through the reference taken
    // before the kill.
    EXPECT_EQ(spawner.interval[0], intervals[i]);

    // Created after the change, so they show whether new enemies take up the level; the frame that
    // follows lets them start.
    GameObject& newWalker = game.instantiate("@FirstZombie", {0.0f, 5.0f, 0.0f});
    GameObject& newArmored = game.instantiate("@ArmoredThirdZombie", {1.0f, 5.0f, 0.0f});
    game.frames(1);
    EXPECT_EQ(newWalker.get<FirstZombie>()->health[0], walkerHealth[i]);
    EXPECT_EQ(newArmored.get<ArmoredThirdZombie>()->health[0], armoredHealth[i]);
}

INSTANTIATE_TEST_SUITE_P(KillCount, GameSceneLevels,
                         ::testing::Values(LevelCase{"Level2AtThreshold2", 2, 9}, LevelCase{"Level3AtThreshold3", 3, 14},
                                           LevelCase{"Level4AtThreshold4", 4, 19}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
