/*
 * Tests how the stored kill count decides which spawners run, and what the kill that reaches a
 * threshold sets off. A small scene built as text holds the spawners, the kill counter and the
 * director; the counter's events are wired to the director, so a test adds kills and reads which
 * spawners are enabled. Loading resets the director's static flags and publishes its numbers, and
 * the first frame restores the stage. Each event then calls a formation and opens the next stage
 * after waits in game time. The last test follows a lost run into the game's own scene.
 */
#include "game/flow/script_gaming_events.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/flow/progres_game.hpp"
#include "game/spawning/timed_spawners.hpp"
#include "platform/core/object.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

StoredValue f32(float v) { return {StoredType::Float, 0, v}; }

constexpr const char* kSpawnFirstZombie = SpawnFirstZombie::kClassName;
constexpr const char* kSpawnFastSecondZombie = SpawnFastSecondZombie::kClassName;
constexpr const char* kSpawnArmoredThirdZombie = SpawnArmoredThirdZombie::kClassName;
constexpr const char* kSpawnShotFourthZombie = SpawnShotFourthZombie::kClassName;
constexpr const char* kSpawnBombFivsZombie = SpawnBombFivsZombie::kClassName;
constexpr const char* kSpawnBossFirst = SpawnBossFirst::kClassName;
constexpr const char* kSpawnBossSecond = SpawnBossSecond::kClassName;
constexpr const char* kSpawnBossThird = SpawnBossThird::kClassName;
constexpr const char* kSpawnBombBossFourth = SpawnBombBossFourth::kClassName;

using Stage = std::set<std::string>;
// The stages grow: each keeps the spawners of the one before and adds an enemy and a boss. Stage 0
// has the basic zombie alone; stage 4 has all nine.
const Stage kStage0{kSpawnFirstZombie};
const Stage kStage1{kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnBossFirst};
const Stage kStage2{kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnBossFirst,
                    kSpawnBossSecond};
const Stage kStage3{kSpawnFirstZombie,      kSpawnFastSecondZombie, kSpawnArmoredThirdZombie,
                    kSpawnShotFourthZombie, kSpawnBossFirst,        kSpawnBossSecond,
                    kSpawnBossThird};
const Stage kStage4{kSpawnFirstZombie,   kSpawnFastSecondZombie, kSpawnArmoredThirdZombie,
                    kSpawnShotFourthZombie, kSpawnBombFivsZombie, kSpawnBossFirst,
                    kSpawnBossSecond,    kSpawnBossThird,        kSpawnBombBossFourth};

// Calls f once for each listed type with its class name and row. The comma fold runs from left to
// right, so the order of the list is the order of the calls.
template <class... Spawner, class F>
void forEach(F f) {
    (f(Spawner::kClassName, Spawner::kRow), ...);
}
template <class F>
void forEachSpawner(F f) {
    forEach<SpawnFirstZombie, SpawnFastSecondZombie, SpawnArmoredThirdZombie, SpawnShotFourthZombie,
            SpawnBombFivsZombie, SpawnBossFirst, SpawnBossSecond, SpawnBossThird, SpawnBombBossFourth>(f);
}

// The nine spawners (waits too long to ever spawn), the kill counter wired to the
// director as in the game scene, thresholds 5, 10, 15, 20 and round waits.
std::string directorScene() {
    std::string spawners;
    // Each class becomes one entry, with the field names taken from its row. The wait of 1000 is
    // within the range the loader accepts yet far longer than a test runs, and a countZombie of 0
    // leaves the first spawner no zombies to keep up.
    forEachSpawner([&](const char* cls, const SpawnerRow& row) {
        if (!spawners.empty()) spawners += ",";
        spawners += std::string("\"") + cls + R"(": {"SpawnZombiePisition": "Line", ")" + row.templateField +
                    R"(": "@Enemy", ")" + row.defaultField + "\": 1000" +
                    (cls == std::string(kSpawnFirstZombie) ? R"(, "countZombie": 0})" : "}");
    });
    std::string starts;
    const char* handlers[] = {"OnStart_1_Evenr", "OnStart_2_Event", "OnStart_3_Event", "OnStart_4_Event"};
    // Wires each event of the counter to the director's handler of the same number, Start_1_Event
    // to OnStart_1_Evenr and so on. The ", " before the first entry is cut off below by substr(2).
    for (int i = 0; i < 4; ++i)
        starts += ", \"Start_" + std::to_string(i + 1) +
                  R"(_Event": [{"object": "GameManagerEventController", "class": "ScriptGamingEvents", "handler": ")" +
                  handlers[i] + "\"}]";
    // The waits differ from event to event, so a mix-up shows: stage 1 opens after 3 s, stage 2
    // after 2 + 4, stage 3 after 2 + 5 and stage 4 after 2 + 6.
    return R"({"objects": [
      {"name": "Line", "position": [0, 8, 0]},
      {"name": "Spawner", "behaviours": {)" + spawners + R"(}},
      {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {)" + starts.substr(2) + R"(}}},
      {"name": "Formations", "behaviours": {"EventFirstSpawnBossFirst": {}, "EventSecondArmoredZombie": {},
        "EventThirdSawnBossThird": {}, "EventFourSpanBombBossFour": {}}},
      {"name": "GameManagerEventController", "behaviours": {"ScriptGamingEvents": {
        "GameObjectSpawner": "Spawner", "GameManagerSpawnerEvents": "Formations",
        "_1_EventSpawnBossFirst": 5, "_2_EventSpawnFormationBossSecond": 10,
        "_3_EventSpawnBossTird": 15, "_4_EventSpawnBombBossFour": 20,
        "after_1_Event": 3, "after_2_Event": 2, "after_2_1_Event": 4, "after_3_Event": 2,
        "after_3_1_Event": 5, "after_4_Event": 2, "after_4_1_Event": 6,
        "minusScoreBossFirst": 1, "minusScoreBossSecond": 2, "minusScoreBossThird": 3,
        "minusScoreBombBossFour": 4}}}],
      "templates": [{"name": "Enemy"}]})";
}

class Director {
public:
    // `beforeLoad` runs in the new game, before the scene is loaded.
    explicit Director(float storedKills, const std::function<void()>& beforeLoad = {})
        : game_({{"SaveCountKillsWholGame", f32(storedKills)}}) {
        // Statics outlive a game, so values set here are what a former run would have left; they
        // have to be in place before the load, which resets them.
        if (beforeLoad) beforeLoad();
        game_.loadText(directorScene());
        // The stage is restored during this frame.
        game_.frames(1);
    }
    test::TestGame& game() { return game_; }
    // The stage is read from the spawners' enabled flags, so it shows what is switched on, not
    // what has spawned.
    Stage running() {
        Stage on;
        forEachSpawner([&](const char* cls, const SpawnerRow&) {
            if (game_.object("Spawner").behaviour(cls)->enabled()) on.insert(cls);
        });
        return on;
    }
    // The kill goes through the counter, so the threshold check and the wiring to the director are
    // tested too.
    void kill() { game_.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent"); }
    void start(const char* handler) { game_.call("GameManagerEventController", "ScriptGamingEvents", handler); }

private:
    test::TestGame game_;
};

// ---- The stage restored at the first frame ----

struct RestoreCase {
    float stored;
    Stage stage;
};

class StageRestore : public ::testing::TestWithParam<RestoreCase> {};

// Each threshold is tried with the count on it and one past it: 5 still gives stage 0 and 6 gives
// stage 1, 20 gives stage 3 and 21 gives stage 4.
TEST_P(StageRestore, OpensOnlyTheStagesStrictlyPassed) {
    Director d(GetParam().stored);
    EXPECT_EQ(d.running(), GetParam().stage);
}

INSTANTIATE_TEST_SUITE_P(
    StoredCounts, StageRestore,
    ::testing::Values(RestoreCase{0, kStage0}, RestoreCase{4, kStage0}, RestoreCase{5, kStage0},
                      RestoreCase{6, kStage1}, RestoreCase{10, kStage1}, RestoreCase{11, kStage2},
                      RestoreCase{15, kStage2}, RestoreCase{16, kStage3}, RestoreCase{20, kStage3},
                      RestoreCase{21, kStage4}, RestoreCase{500, kStage4}),
    [](const auto& test) { return "Kills" + std::to_string(static_cast<int>(test.param.stored)); });

TEST(StageRestore, ACountOnAThresholdFiresNothingAtTheNextKill) {
    Director d(5);
    // An event starts when a kill brings the count exactly to its threshold. From 5 this kill
    // leads to 6, so event 1 is passed over and stage 0 is still running 30 s later.
    d.kill();
    d.game().run(30);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventFirstBoss);
    EXPECT_EQ(d.running(), kStage0);
}

TEST(StageRestore, PastThreshold4NoEventFiresAgain) {
    Director d(21);
    for (int i = 0; i < 10; ++i) d.kill();
    d.game().run(30);
    EXPECT_EQ(d.running(), kStage4);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventFirstBoss || ScriptGamingEvents::boolStartEventSecondBoss ||
                 ScriptGamingEvents::boolStartEventThirdBoss || ScriptGamingEvents::boolStartEventFouthBoss);
}

// ---- The scene must carry what the director switches and calls ----

struct MissingCase {
    const char* name;
    const char* without;  // a behaviour left out of the scene
    const char* field;    // the director's field the message names
};

class DirectorNeeds : public ::testing::TestWithParam<MissingCase> {};

TEST_P(DirectorNeeds, ASceneWithoutASpawnerOrAFormationFailsToLoadNamingIt) {
    const MissingCase c = GetParam();
    std::string scene = directorScene();
    // Matches the behaviour's name, its braces and a comma after them, and relies on the entry
    // holding no braces of its own. When the last entry goes, the comma before it is left over;
    // the next replacement removes it, or the JSON would not parse.
    const std::regex entry(std::string("\"") + c.without + "\": \\{[^{}]*\\}(, *)?");
    scene = std::regex_replace(scene, entry, "");
    scene = std::regex_replace(scene, std::regex(",\\s*\\}"), "}");
    // If the pattern had matched nothing, the scene would still be complete and the test would say
    // nothing about a missing behaviour.
    ASSERT_EQ(scene.find(std::string("\"") + c.without + "\""), std::string::npos);
    test::TestGame game;
    try {
        game.loadText(scene);
        FAIL() << "loaded without " << c.without;
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.field), std::string::npos) << what;
        EXPECT_NE(what.find(c.without), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Missing, DirectorNeeds,
    ::testing::Values(MissingCase{"FirstSpawner", kSpawnFirstZombie, "GameObjectSpawner"},
                      MissingCase{"BossSpawner", kSpawnBossThird, "GameObjectSpawner"},
                      MissingCase{"LastSpawner", kSpawnBombBossFourth, "GameObjectSpawner"},
                      MissingCase{"FirstFormation", "EventFirstSpawnBossFirst", "GameManagerSpawnerEvents"},
                      MissingCase{"LastFormation", "EventFourSpanBombBossFour", "GameManagerSpawnerEvents"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(DirectorNeeds, AnUnsetSpawnerReferenceFailsToLoad) {
    std::string scene = directorScene();
    const std::string set = "\"GameObjectSpawner\": \"Spawner\"";
    // A null is a written but empty reference, a different failure from an object that lacks a
    // behaviour; the message says that the field names no object.
    scene.replace(scene.find(set), set.size(), "\"GameObjectSpawner\": null");
    test::TestGame game;
    try {
        game.loadText(scene);
        FAIL() << "loaded with no spawners";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("GameObjectSpawner: names no object"), std::string::npos) << e.what();
    }
}

// ---- What the creation step publishes and resets ----

TEST(DirectorCreation, ResetsTheSceneAndEventFlagsAndPublishesItsValues) {
    Director d(0, [] {  // as a run lost during event 3 leaves them
        ScriptGamingEvents::boolSpawnFirstZombieAditional = true;
        ScriptGamingEvents::boolDeathBossSecond = false;
        ScriptGamingEvents::boolStartEventThirdBoss = true;
    });
    // At rest the death flag is true, as no boss of an event stands, while the other two are
    // false.
    EXPECT_FALSE(ScriptGamingEvents::boolSpawnFirstZombieAditional);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventThirdBoss);
    EXPECT_EQ((std::vector<int>{ScriptGamingEvents::_1_EventSpawnBossFirstStatic,
                                ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic,
                                ScriptGamingEvents::_3_EventSpawnBossTirdStatic,
                                ScriptGamingEvents::_4_EventSpawnBombBossFourStatic}),
              (std::vector<int>{5, 10, 15, 20}));
    // Game over takes its penalties from these statics, so they must hold the numbers of the scene
    // just loaded.
    EXPECT_EQ((std::vector<int>{ScriptGamingEvents::minusScoreBossFirstStatic,
                                ScriptGamingEvents::minusScoreBossSecondStatic,
                                ScriptGamingEvents::minusScoreBossThirdStatic,
                                ScriptGamingEvents::minusScoreBombBossFourStatic}),
              (std::vector<int>{1, 2, 3, 4}));
}

// ---- The four events, started by the kill that lands on their threshold ----

struct EventCase {
    const char* name;
    float stored;            // one short of the event's threshold, its previous stage open
    bool* startedFlag;
    Stage during;            // what runs from the event until its stage opens
    bool holdsTopUp;         // boolSpawnFirstZombieAditional meanwhile
    double opensAfter;       // seconds from the event to its stage
    Stage after;
    const char* formation;
    double formationAfter;   // seconds from the event to its formation
};

// Event1 stands apart: stage 0 keeps running, the top-up is not held and the formation comes at
// once. The others stop all spawners. For Event2, a stored 9 becomes 10 with the kill, the
// formation follows at 2 s and stage 2 opens at 2 + 4 = 6 s.
const EventCase kEvents[] = {
    {"Event1", 4, &ScriptGamingEvents::boolStartEventFirstBoss, kStage0, false, 3, kStage1, "EventFirstSpawnBossFirst", 0},
    {"Event2", 9, &ScriptGamingEvents::boolStartEventSecondBoss, {}, true, 2 + 4, kStage2, "EventSecondArmoredZombie", 2},
    {"Event3", 14, &ScriptGamingEvents::boolStartEventThirdBoss, {}, true, 2 + 5, kStage3, "EventThirdSawnBossThird", 2},
    {"Event4", 19, &ScriptGamingEvents::boolStartEventFouthBoss, {}, true, 2 + 6, kStage4, "EventFourSpanBombBossFour", 2},
};

class BossEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(BossEvents, HoldTheSpawnersBackThenOpenTheNextStage) {
    const EventCase& c = GetParam();
    Director d(c.stored);
    d.kill();
    EXPECT_TRUE(*c.startedFlag);
    EXPECT_EQ(d.running(), c.during);
    EXPECT_EQ(ScriptGamingEvents::boolSpawnFirstZombieAditional, c.holdsTopUp);

    // Checks 0.1 s before and 0.1 s after the opening enclose its time: 5.9 s and 6.1 s for
    // Event2.
    d.game().run(c.opensAfter - 0.1);
    EXPECT_EQ(d.running(), c.during);
    EXPECT_EQ(ScriptGamingEvents::boolSpawnFirstZombieAditional, c.holdsTopUp);

    d.game().run(0.2);
    EXPECT_EQ(d.running(), c.after);
    EXPECT_FALSE(ScriptGamingEvents::boolSpawnFirstZombieAditional);
    EXPECT_TRUE(*c.startedFlag);  // only the event's boss lowers it, when it dies
}

TEST_P(BossEvents, WaitInGameTimeAndHoldStillWhilePaused) {
    const EventCase& c = GetParam();
    Director d(c.stored);
    d.kill();
    d.game().engine().setTimeScale(0.0f);
    // With time at 0, a minute more than the wait must bring nothing. After the resume the whole
    // wait is allowed for, since none of it may have passed.
    d.game().run(c.opensAfter + 60);
    EXPECT_EQ(d.running(), c.during);
    d.game().engine().setTimeScale(1.0f);
    d.game().run(c.opensAfter + 0.1);
    EXPECT_EQ(d.running(), c.after);
}

TEST_P(BossEvents, CallTheirFormationOnceAfterTheirWait) {
    const EventCase& c = GetParam();
    Director d(c.stored);
    // Lists the classes whose StartSpawn was called since the game began, in order; a second call
    // or a wrong formation would show as an extra or different name.
    auto formationCalls = [&] {
        std::vector<std::string> calls;
        for (const Json& line : d.game().trace({"call"}))
            if (line["handler"] == "StartSpawn") calls.push_back(line["class"].get<std::string>());
        return calls;
    };
    d.kill();
    if (c.formationAfter > 0) {
        d.game().run(c.formationAfter - 0.1);
        EXPECT_TRUE(formationCalls().empty());
    }
    d.game().run(c.opensAfter + 1);
    EXPECT_EQ(formationCalls(), std::vector<std::string>{c.formation});
}

INSTANTIATE_TEST_SUITE_P(Director, BossEvents, ::testing::ValuesIn(kEvents),
                         [](const auto& test) { return std::string(test.param.name); });

// Thresholds close together: event 3 comes one second after event 2. Each step
// lands at its own time and the later one wins.
TEST(BossEvents, OverlappingEventsInterleaveByTime) {
    Director d(9);
    d.kill();  // event 2 at 0: formation at 2, stage 2 at 6
    d.game().run(1);
    for (int i = 0; i < 5; ++i) d.kill();  // event 3 at 1: formation at 3, stage 3 at 8
    EXPECT_EQ(d.running(), Stage{});
    d.game().run(5.1);  // past 6: event 2 opens stage 2 over event 3's hold, and lifts the flag
    EXPECT_EQ(d.running(), kStage2);
    EXPECT_FALSE(ScriptGamingEvents::boolSpawnFirstZombieAditional);
    d.game().run(2);  // past 8
    EXPECT_EQ(d.running(), kStage3);
}

TEST(BossEvents, EachStepSwitchesItsSpawnersInTheListedOrder) {
    Director d(9);
    // Lines from before the kill are counted and skipped, so only the event's own switches are
    // compared.
    const std::size_t before = d.game().trace({"enable"}).size();
    d.kill();
    const std::vector<Json> lines = d.game().trace({"enable"});
    std::vector<std::string> switched;
    for (const Json& line : std::vector<Json>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()))
        switched.push_back(line["class"].get<std::string>() + (line["value"].get<bool>() ? "+" : "-"));
    // Only the three spawners of stage 1 are switched off, in this order; the six that were
    // already off leave no line.
    EXPECT_EQ(switched, (std::vector<std::string>{"SpawnFirstZombie-", "SpawnFastSecondZombie-", "SpawnBossFirst-"}));
}

// A run lost during event 2 with its boss standing: game over takes the boss's
// penalty, and the next game scene starts from the stage the penalised count gives,
// with the top-up running again.
TEST(DirectorInTheGameScene, ARunLostDuringAnEventRestartsFromThePenalisedStage) {
    test::TestGame game({{"SaveCountKillsWholGame", f32(119)}});  // a kill short of the scene's second threshold
    game.loadScene(1);
    game.frames(2);
    game.call("GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
    ASSERT_TRUE(ScriptGamingEvents::boolStartEventSecondBoss);
    ASSERT_TRUE(ScriptGamingEvents::boolSpawnFirstZombieAditional);
    ScriptGamingEvents::boolDeathBossSecond = false;  // what the event's boss does at its set-up

    game.call("GameManagerWasted", "OpenCloseWasted", "OnDestroyHomeEvent");
    // The kill brought the count to the second threshold, so the penalised count is that threshold
    // less the second boss's penalty.
    const float penalised = static_cast<float>(ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic -
                                               ScriptGamingEvents::minusScoreBossSecondStatic);
    EXPECT_EQ(game.store().getFloat("SaveCountKillsWholGame"), penalised);
    // The checks after the reload expect stage 1, which holds only when the count lies strictly
    // between the first and the second threshold; a change of the scene's numbers that breaks this
    // is reported here.
    ASSERT_GT(penalised, static_cast<float>(ScriptGamingEvents::_1_EventSpawnBossFirstStatic));
    ASSERT_LT(penalised, static_cast<float>(ScriptGamingEvents::_2_EventSpawnFormationBossSecondStatic));

    game.loadScene(1);
    game.frames(1);
    EXPECT_FALSE(ScriptGamingEvents::boolSpawnFirstZombieAditional);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    const GameObject& spawner = game.object("Spawner");
    EXPECT_TRUE(spawner.get<SpawnFirstZombie>()->enabled());
    EXPECT_TRUE(spawner.get<SpawnFastSecondZombie>()->enabled());
    EXPECT_FALSE(spawner.get<SpawnArmoredThirdZombie>()->enabled());

    // The event ended with the scene it ran in: a second boss of the next scene is an
    // ordinary one, and losing with it standing costs nothing.
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventSecondBoss);
    game.instantiate("@BossSecond", {0.0f, 3.0f, 0.0f});
    // Two frames let the boss be set up. Its death flag stays true because no event is under way,
    // so the second game over below finds nothing to charge and the count keeps its value.
    game.frames(2);
    ASSERT_EQ(game.scene().countTag("BossSecond"), 1u);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    game.call("GameManagerWasted", "OpenCloseWasted", "OnDestroyHomeEvent");
    EXPECT_EQ(game.store().getFloat("SaveCountKillsWholGame"), penalised);
}

}  // namespace
}  // namespace hg::game
