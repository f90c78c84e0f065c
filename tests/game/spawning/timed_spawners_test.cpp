/*
 * Runs the enemy spawners and the lane bounds in a simulated game and checks what stands in the
 * scene after a number of frames or seconds. A test loads a small scene from text, lets a frame
 * pass where lanes must be fitted or loops started, then calls handlers by name or lets time run,
 * and counts objects by tag. A stored interval wins over the one in the scene, so stored values
 * must be in the game before it loads. The lane bounds are static, so a test that sets them by
 * hand does so after the fitting frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/spawning/spawn_lanes.hpp"
#include "game/spawning/timed_spawners.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The enemies are bare tagged objects: the spawners only create and count them.
constexpr const char* kField = R"({
  "objects": [
    {"name": "Main Camera", "camera": {"orthographicSize": 5},
     "behaviours": {"RangeSpawnEnemy": {"spawnZombiePisition": "LaneCentre", "gap": 0.5}}},
    {"name": "LaneCentre", "position": [0, 0, 0]},
    {"name": "SpawnPoint", "position": [0, 6, 0]},
    {"name": "Spawner", "behaviours": {
      "SpawnFirstZombie": {"SpawnZombiePisition": "SpawnPoint", "FirstZombie": "@FirstZombie", "countZombie": 0,
        "defolttimeSpawnFirstZombie": 1, "timeSpawnFirstZombie1": 0.5, "timeSpawnFirstZombie2": 0.4,
        "timeSpawnFirstZombie3": 0.3, "timeSpawnFirstZombie4": 0.2},
      "SpawnArmoredThirdZombie": {"enabled": false, "SpawnZombiePisition": "SpawnPoint",
        "ArmoredThirdZombie": "@ArmoredThirdZombie", "defolttimeSpawnArmoredThirdZombie": 1}}}
  ],
  "templates": [
    {"name": "FirstZombie", "tag": "FirstZombie"},
    {"name": "ArmoredThirdZombie", "tag": "ArmoredThirdZombie"}
  ]
})";

class SpawnerTest : public ::testing::Test {
protected:
    explicit SpawnerTest(std::map<std::string, StoredValue> stored = {}) : game(std::move(stored)) {}
    // Called by the tests themselves rather than the constructor, because some tests on this
    // fixture load another scene instead.
    void load() {
        game.loadText(kField);
        game.frames(1);  // first frames: the lane is fitted, the basic spawner's loop starts
    }
    SpawnFirstZombie& basic() { return game.behaviour<SpawnFirstZombie>("Spawner"); }
    std::size_t count(const char* tag) { return game.scene().countTag(tag); }
    // Frames until the count of `tag` reaches `n`, at most `limit`.
    int framesUntil(const char* tag, std::size_t n, int limit = 600) {
        // A frame runs before the first check, so a count already reached gives 1, not 0.
        // Successive calls each count from where the last one stopped. The -1 for a count not
        // reached lies outside the tolerance of the checks that use it.
        for (int f = 1; f <= limit; ++f) {
            game.frames(1);
            if (count(tag) >= n) return f;
        }
        return -1;
    }

    test::TestGame game;
};

// However short the interval and however many loops run, the field holds at most
// kMostLiveEnemies enemies: each one more waits until one has gone.
TEST_F(SpawnerTest, TheFieldNeverHoldsMoreThanItsMostLiveEnemies) {
    load();
    basic().interval[0] = 0.02f;  // as short as the loader lets it be
    // With the loop started by load() this makes five, each asking for an enemy many times a
    // second for a minute, so the limit is what decides the count.
    for (int i = 0; i < 4; ++i) basic().StartSpawn();
    game.run(60.0);
    EXPECT_EQ(count("FirstZombie"), kMostLiveEnemies);
    for (GameObject* z : game.scene().withTag("FirstZombie")) {
        // Only the first enemy goes. The loop is left at once, and the removal frees a single
        // place under the limit.
        z->remove();
        break;
    }
    // A second leaves time for many more ticks than the one needed, so this also shows that the
    // refill stops at the limit again.
    game.run(1.0);
    EXPECT_EQ(count("FirstZombie"), kMostLiveEnemies) << "one gone, one more comes";
}

TEST_F(SpawnerTest, TheFirstSpawnComesOneIntervalAfterSetUpAtTheSpawnLineInTheLane) {
    load();
    EXPECT_FLOAT_EQ(basic().interval[0], 1.0f);
    // load() has already run the frame that starts the loop, so an interval of 1 s is 60 frames of
    // 1/60 s from here. The tolerance of one frame allows for rounding in the summed frame times.
    EXPECT_NEAR(framesUntil("FirstZombie", 1), 60, 1);
    const auto zombies = game.scene().withTag("FirstZombie");
    ASSERT_EQ(zombies.size(), 1u);
    const Vec3 p = zombies[0]->position();
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_GE(p.x, RangeSpawnEnemy::minX);
    EXPECT_LE(p.x, RangeSpawnEnemy::maxX);
    // The spawner keeps the place of its latest spawn, which must be exactly where the enemy
    // stands, not another draw from the lane.
    EXPECT_EQ(basic().newSpawn, p.xy());
    EXPECT_NEAR(framesUntil("FirstZombie", 2), 60, 1);
}

class StoredInterval : public SpawnerTest {
protected:
    // The value is handed to the game's constructor, so it is there when the spawner starts. At
    // 0.25 s the first enemy is due after 15 frames instead of the 60 that the scene's default
    // would give.
    StoredInterval() : SpawnerTest({{"SaveTimeSpawnFirstZombie", StoredValue{StoredType::Float, 0, 0.25f}}}) {}
};

TEST_F(StoredInterval, OverridesTheDefault) {
    load();
    EXPECT_FLOAT_EQ(basic().interval[0], 0.25f);
    EXPECT_NEAR(framesUntil("FirstZombie", 1), 15, 1);
}

TEST_F(SpawnerTest, ADisabledSpawnerKeepsTimeAndSpawnsAtItsNextTickOnceEnabled) {
    load();
    basic().setEnabled(false);
    // The ticks at 1, 2 and 3 s pass without an enemy. Stopping at 3.5 s leaves half a second, 30
    // frames, to the next one, where a loop begun afresh would need 60.
    game.run(3.5);
    EXPECT_EQ(count("FirstZombie"), 0u);
    basic().setEnabled(true);
    // The tick at 4 s, not a full interval after enabling.
    EXPECT_NEAR(framesUntil("FirstZombie", 1), 30, 1);
}

TEST_F(SpawnerTest, ASpawnerEnabledLaterStartsItsLoopThen) {
    load();
    game.run(1.5);
    EXPECT_EQ(count("ArmoredThirdZombie"), 0u);
    game.behaviour<SpawnArmoredThirdZombie>("Spawner").setEnabled(true);
    // One frame more than the interval: the behaviour has its first frame, which starts the loop,
    // only in the frame after it is enabled.
    EXPECT_NEAR(framesUntil("ArmoredThirdZombie", 1), 61, 1);
}

TEST_F(SpawnerTest, ALevelChangeDuringAWaitAppliesFromTheNextWait) {
    load();
    game.run(0.5);
    // Level 1 is 0.5 s in the scene. The handler both changes the running spawner and writes the
    // new interval to the store.
    game.call("Spawner", "SpawnFirstZombie", "OnChangeTimeSpawnFirstZombie_1_");
    EXPECT_FLOAT_EQ(game.store().getFloat("SaveTimeSpawnFirstZombie"), 0.5f);
    // The old wait of 1 s is half over, so 30 frames remain. Had the new 0.5 s been applied to the
    // wait under way, the enemy would be due at once.
    EXPECT_NEAR(framesUntil("FirstZombie", 1), 30, 1);
    EXPECT_NEAR(framesUntil("FirstZombie", 2), 30, 1);
}

TEST_F(SpawnerTest, NoTickWhilePaused) {
    load();
    // Set after load(), so the loop is already waiting when game time stops, and the frames that
    // follow add nothing to its wait.
    game.engine().setTimeScale(0.0f);
    game.run(5.0);
    EXPECT_EQ(count("FirstZombie"), 0u);
}

TEST_F(SpawnerTest, StartSpawnAddsASecondLoop) {
    load();
    game.run(0.5);
    game.call("Spawner", "SpawnFirstZombie", "StartSpawn");
    // Ends at about 2.6 s, after the second loop's tick at 2.5 s and before the first loop's at 3
    // s, so rounding cannot move a tick across the end.
    game.run(2.1);
    // Ticks at 1 and 2 s, and at 1.5 and 2.5 s.
    EXPECT_EQ(count("FirstZombie"), 4u);
}

// A spawner whose own loop stays quiet for the length of a test.
class QuietSpawner : public SpawnerTest {
protected:
    // The stored 1000 s replaces the scene's 1 s, so the enemies counted in these tests come from
    // the top-up or from the test itself.
    QuietSpawner() : SpawnerTest({{"SaveTimeSpawnFirstZombie", StoredValue{StoredType::Float, 0, 1000.0f}}}) {}
};

struct TopUpCase {
    const char* name;
    int present;
    int target;
    int chains;    // top-up calls in the same frame, like deaths in quick succession
    bool enabled;  // the top-up ignores the spawner's enabled state
};

class TopUp : public QuietSpawner, public ::testing::WithParamInterface<TopUpCase> {};

// A top-up call adds one enemy at once if the target is not reached, then goes on adding one after
// each gap. Several calls run side by side, and together they must still stop at the target.
TEST_P(TopUp, AddsOneEveryGapUntilExactlyTheTarget) {
    const TopUpCase c = GetParam();
    load();
    basic().setEnabled(c.enabled);
    basic().countZombie = c.target;
    // Made directly and not by the spawner, so the top-up has to find them in the scene to count
    // them.
    for (int i = 0; i < c.present; ++i) game.instantiate("@FirstZombie", {0, 0, 0});
    for (int i = 0; i < c.chains; ++i) game.call("Spawner", "SpawnFirstZombie", "SpawnZombieIffew");
    // With 2 present, a target of 5 and two calls, 4 stand there at once. Both calls then wait
    // with one enemy missing, and only one of them may add it: the end is 5, not 6.
    const int expectedNow = std::min(c.target, c.present + c.chains);
    EXPECT_EQ(count("FirstZombie"), static_cast<std::size_t>(std::max(c.present, expectedNow)));
    // Long enough for the slowest case: from none to three takes one enemy at once and two more
    // gaps of about 0.8 s each.
    game.run(5.0);
    EXPECT_EQ(count("FirstZombie"), static_cast<std::size_t>(std::max(c.present, c.target)));
    // The spawner's own list must agree with the scene, including enemies it did not create.
    EXPECT_EQ(basic().countFirstZombieInScene.size(), count("FirstZombie"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TopUp,
                         ::testing::Values(TopUpCase{"AtTarget", 3, 3, 1, true},
                                           TopUpCase{"OneChainFromEmpty", 0, 3, 1, true},
                                           TopUpCase{"TwoChainsThreeMissing", 2, 5, 2, true},
                                           TopUpCase{"WhileDisabled", 1, 3, 1, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(QuietSpawner, TheTopUpKeepsItsGapOnGameTime) {
    load();
    basic().countZombie = 3;
    game.call("Spawner", "SpawnFirstZombie", "SpawnZombieIffew");
    EXPECT_EQ(count("FirstZombie"), 1u);
    // The gap is 48 frames, or 0.8 s. The count is still one short of the target afterwards, so a
    // third enemy is due when time stops.
    EXPECT_NEAR(framesUntil("FirstZombie", 2), 48, 1);
    game.engine().setTimeScale(0.0f);
    // Three seconds of frames are well over one gap, so a gap measured in unscaled time would have
    // brought the third enemy.
    game.run(3.0);
    EXPECT_EQ(count("FirstZombie"), 2u);
}

// One member of the family, disabled, with its own interval per level.
template <class S>
std::string memberEntry() {
    std::string entry = std::string("\"") + S::kClassName + "\": {\"enabled\": false";
    // Levels 1 to 4 get 1.5, 3, 4.5 and 6 s. No two are alike, so a handler that takes another
    // level's interval stores a visibly wrong number.
    for (int level = 1; level <= 4; ++level)
        entry += std::string(", \"") + S::kRow.intervalField + std::to_string(level) + "\": " + std::to_string(level * 1.5);
    return entry + "}";
}

// Every member of the family on one object.
std::string familyScene() {
    const std::string behaviours =
        memberEntry<SpawnFirstZombie>() + "," + memberEntry<SpawnFastSecondZombie>() + "," +
        memberEntry<SpawnArmoredThirdZombie>() + "," + memberEntry<SpawnShotFourthZombie>() + "," +
        memberEntry<SpawnBombFivsZombie>() + "," + memberEntry<SpawnBossFirst>() + "," + memberEntry<SpawnBossSecond>() +
        "," + memberEntry<SpawnBossThird>() + "," + memberEntry<SpawnBombBossFourth>();
    return R"({"objects": [{"name": "Spawner", "behaviours": {)" + behaviours + "}}]}";
}

// The class and handler names are looked up as text, so they must match the declared spelling,
// irregular ones included.
struct MemberCase {
    const char* cls;
    const char* handler;
    const char* key;
    float level;
};

class FamilyLevels : public SpawnerTest, public ::testing::WithParamInterface<MemberCase> {};

// The handlers are called without a frame in between and on disabled behaviours, so no loop runs.
// Level 4 of SpawnFastSecondZombie, for example, must store 4 * 1.5 = 6 s.
TEST_P(FamilyLevels, EachLevelHandlerStoresItsLevelsIntervalUnderItsKey) {
    const MemberCase c = GetParam();
    game.loadText(familyScene());
    game.call("Spawner", c.cls, c.handler);
    EXPECT_FLOAT_EQ(game.store().getFloat(c.key), c.level * 1.5f);
    // The store starts empty and every member is in the scene, so a single key shows that no other
    // member's interval was written.
    EXPECT_EQ(game.store().keys().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Members, FamilyLevels,
    ::testing::Values(
        MemberCase{"SpawnFirstZombie", "OnChangeTimeSpawnFirstZombie_1_", "SaveTimeSpawnFirstZombie", 1},
        MemberCase{"SpawnFastSecondZombie", "OnChangeTimeSpawnFastSecondZombie_4_", "SaveTimeSpawnFastSecondZombie", 4},
        MemberCase{"SpawnArmoredThirdZombie", "OnChangeTimeArmoredThirdZombie_2_", "SaveTimeSpawnArmoredThirdZombie",
                   2},
        MemberCase{"SpawnArmoredThirdZombie", "OnChangeTimeSpawnArmoredThirdZombie_3_",
                   "SaveTimeSpawnArmoredThirdZombie", 3},
        MemberCase{"SpawnShotFourthZombie", "OnChangeTimeSpawnShotFourthZombie_2_", "SaveTimeSpawnShotFourthZombie", 2},
        MemberCase{"SpawnBombFivsZombie", "OnChangeTimeSpawnBombFivsZombie_3_", "SaveTimeSpawnBombFivsZombie", 3},
        MemberCase{"SpawnBossFirst", "OnChangeTimeSpawnBossFirste_2_", "SaveTimeSpawnBossFirst", 2},
        MemberCase{"SpawnBossFirst", "OnChangeTimeSpawnBossFirst_4_", "SaveTimeSpawnBossFirst", 4},
        MemberCase{"SpawnBossSecond", "OnChangeTimeSpawnBossSecond_1_", "SaveTimeSpawnBossSecond", 1},
        MemberCase{"SpawnBossThird", "OnChangeTimeSpawnBossThird_3_", "SaveTimeSpawnBossThird", 3},
        MemberCase{"SpawnBombBossFourth", "OnChangeTimeSpawnBombBossFourth_4_", "SaveTimeSpawnBombBossFourth", 4}),
    [](const auto& test) { return std::string(test.param.handler); });

TEST_F(SpawnerTest, TheFourthBossSpawnerTakesItsTemplateFromTheBombZombiesField) {
    game.loadText(R"({
      "objects": [{"name": "SpawnPoint", "position": [0, 6, 0]},
                  {"name": "Spawner", "behaviours": {"SpawnBombBossFourth": {"enabled": false,
                    "SpawnZombiePisition": "SpawnPoint", "BombFivsZombie": "@BombBossFourth"}}}],
      "templates": [{"name": "BombBossFourth", "tag": "BombBossFourth"}]
    })");
    // Called directly, so neither a wait nor the enabled state matters. The count goes by the tag
    // of the template, which shows what the field led to.
    game.call("Spawner", "SpawnBombBossFourth", "Spawn");
    EXPECT_EQ(count("BombBossFourth"), 1u);
}

// The expected bounds are the centre plus and minus a half width less the gap. At 9:16 that half
// width is 2.5, so a centre of 1 and a gap of 0.5 give 3 and -1. TallPhone has 3.046875, less 0.5.
// A gap of 3 leaves -0.5, which puts the upper bound below the lower one.
struct LaneCase {
    const char* name;
    Vec2 screen;
    float centreX;
    float gap;
    float upper;
    float lower;
};

class LaneBounds : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneBounds, FitTheWidthTheCameraShowsLessTheGap) {
    const LaneCase c = GetParam();
    test::TestGame game;
    // The size must be set before the first frame, since that is when the lanes are fitted to it.
    game.backend().setScreenSize(c.screen);
    const std::string lane = R"({"spawnZombiePisition": "Centre", "gap": )" + std::to_string(c.gap) + "}";
    game.loadText(R"({"objects": [
        {"name": "Main Camera", "camera": {"orthographicSize": 5}, "behaviours": {
          "RangeSpawnEnemy": )" + lane + R"(, "RangeSpawnBoss": )" + lane + R"(, "RangeSpawnWeapon": )" + lane + R"(}},
        {"name": "Centre", "position": [)" + std::to_string(c.centreX) + R"(, 3, 0]}]})");
    game.frames(1);
    // The pairs copy the static bounds, so they are built only after the fitting frame. All three
    // lanes get the same settings and must agree.
    for (const auto& [upper, lower] : {std::pair{RangeSpawnEnemy::maxX, RangeSpawnEnemy::minX},
                                       std::pair{RangeSpawnBoss::maxXboss, RangeSpawnBoss::minXboss},
                                       std::pair{RangeSpawnWeapon::maxXweapon, RangeSpawnWeapon::minXweapon}}) {
        EXPECT_NEAR(upper, c.upper, 1e-4);
        EXPECT_NEAR(lower, c.lower, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LaneBounds,
                         ::testing::Values(LaneCase{"DesignAspect", {720, 1280}, 0.0f, 0.5f, 2.0f, -2.0f},
                                           LaneCase{"OffCentre", {1080, 1920}, 1.0f, 0.5f, 3.0f, -1.0f},
                                           LaneCase{"TallPhone", {1080, 2340}, 0.0f, 0.5f, 2.546875f, -2.546875f},
                                           LaneCase{"GapWiderThanHalf", {720, 1280}, 0.0f, 3.0f, -0.5f, 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpawnerTest, AReversedLaneStillSpawnsBetweenItsBounds) {
    load();
    // Set after load(), whose frame would otherwise fit the lane again and overwrite them. This is
    // the order of bounds that a gap wider than the half width produces.
    RangeSpawnEnemy::maxX = -0.5f;
    RangeSpawnEnemy::minX = 0.5f;
    for (int i = 0; i < 20; ++i) game.call("Spawner", "SpawnFirstZombie", "Spawn");
    for (const GameObject* z : game.scene().withTag("FirstZombie")) {
        EXPECT_GE(z->position().x, -0.5f);
        EXPECT_LE(z->position().x, 0.5f);
    }
}

}  // namespace
}  // namespace hg::game
