/*
 * Runs each spawn formation on a small scene built from text and compares what it created, by
 * name, place and order, with a hand-written list. The fixture loads the scene and notes how many
 * create lines the trace already holds; a test then calls a formation's StartSpawn, moves game
 * time on, and reads the later create lines back. Because the trace is the record, an object
 * counts as made even after it has been removed. Waits are checked from both sides: just short of
 * the delay and just past it.
 */
#include "game/spawning/boss_formations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/spawning/spawn_lanes.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// Every formation on one object, anchored at (0.5, 7), with plain stand-ins for the
// enemies so only the arrangement is under test.
constexpr const char* kFormations = R"({
  "objects": [
    {"name": "Anchor", "position": [0.5, 7, 0]},
    {"name": "GameManagerSpawnerEvents", "behaviours": {
      "EventFirstSpawnBossFirst": {"SpawnZombiePisition": "Anchor", "BossFirst": "@BossA"},
      "EventSecondArmoredZombie": {"SpawnZombiePisition": "Anchor", "BossSecond": "@BossB",
        "ArmoredThirdZombie": "@Armored", "tameDelaySpawnBossSecond": 2,
        "Xposition1": -2.5, "Xposition2": -1.5, "Xposition3": -0.5, "Xposition4": 0.5, "Xposition5": 1.5,
        "Xposition6": 2.5},
      "EventThirdSawnBossThird": {"SpawnZombiePisition": "Anchor", "BossThird": "@BossC",
        "ShotFourZombieEvint1": "@Row1", "ShotFourZombieEvint2": "@Row2", "ShotFourZombieEvint3": "@Row3"},
      "EventFourSpanBombBossFour": {"SpawnZombiePisition": "Anchor", "BossBombFour": "@BossD",
        "BossSecond": "@BossB"}}}
  ],
  "templates": [
    {"name": "BossA"}, {"name": "BossB"}, {"name": "BossC"}, {"name": "BossD"}, {"name": "Armored"},
    {"name": "Row1"}, {"name": "Row2"}, {"name": "Row3"}, {"name": "Jumper"},
    {"name": "Carrier", "behaviours": {"SpawnFastZombieInsideBossFirst": {"SpawnZombiePisition": "Carrier",
      "FastSecondZombie": "@Jumper", "timeSpawnFastSecondZombie": 1.5, "gapX": 0, "gapY": 0}}}
  ]})";

struct Made {
    std::string name;
    float x, y;
    // Names must match exactly, but coordinates may differ by less than 1e-4, since sums such as
    // 0.5f - 0.7f need not round to the literal they are compared with.
    friend bool operator==(const Made& a, const Made& b) {
        return a.name == b.name && std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    }
    // GoogleTest finds this by argument-dependent lookup and uses it to print a readable name and
    // place when a comparison fails.
    friend void PrintTo(const Made& m, std::ostream* os) { *os << m.name << "(" << m.x << ", " << m.y << ")"; }
};

class Formations : public ::testing::Test {
protected:
    void SetUp() override {
        game.loadText(kFormations);
        game.frames(1);
        before = game.trace({"create"}).size();
    }
    void start(const char* formation) { game.call("GameManagerSpawnerEvents", formation, "StartSpawn"); }
    // The result is cumulative: each call starts again from `before`, so a later expectation must
    // repeat the earlier creations.
    std::vector<Made> made() {
        const std::vector<Json> lines = game.trace({"create"});
        std::vector<Made> out;
        for (std::size_t i = before; i < lines.size(); ++i)
            out.push_back({lines[i]["name"].get<std::string>(), lines[i]["x"].get<float>(), lines[i]["y"].get<float>()});
        return out;
    }

    test::TestGame game;
    std::size_t before = 0;
};

TEST_F(Formations, Event1PutsTheFirstBossAtTheOnlyXOfANarrowBossLane) {
    // With both ends of the range equal, just one x is possible, so the expected place is exact;
    // 1.25 also differs from the anchor's 0.5.
    RangeSpawnBoss::minXboss = RangeSpawnBoss::maxXboss = 1.25f;
    start("EventFirstSpawnBossFirst");
    start("EventFirstSpawnBossFirst");
    EXPECT_EQ(made(), (std::vector<Made>{{"BossA", 1.25f, 7}, {"BossA", 1.25f, 7}}));
}

TEST_F(Formations, Event2LinesUpSixArmouredThenTheBossOnTimeEvenWithTheRowDead) {
    start("EventSecondArmoredZombie");
    const std::vector<Made> row{{"Armored", -2.5f, 7}, {"Armored", -1.5f, 7}, {"Armored", -0.5f, 7},
                                {"Armored", 0.5f, 7},  {"Armored", 1.5f, 7},  {"Armored", 2.5f, 7}};
    EXPECT_EQ(made(), row);
    // Emptying the row shows that the boss's wait does not depend on the armoured ones being
    // alive.
    for (Handle h : game.scene().objects())
        if (GameObject* o = game.scene().get(h); o && o->name() == "Armored") o->remove();
    game.run(1.9);
    EXPECT_EQ(made(), row);
    game.run(0.2);
    std::vector<Made> all = row;
    // The boss takes the anchor's x, 0.5, while the row stands at the scene's Xposition values as
    // they are, not offset from the anchor.
    all.push_back({"BossB", 0.5f, 7});
    EXPECT_EQ(made(), all);
}

TEST_F(Formations, Event3FlanksTheThirdBossWithNineShootersOnEachSide) {
    start("EventThirdSawnBossThird");
    std::vector<Made> expected{{"BossC", 0.5f, 7}};
    // The order matters: the right side first, then rows from top to bottom, each going outward.
    // The last entry is Row3 at 0.5 - 2 = -1.5, 7 - 0.7 = 6.3; with the boss that makes 1 + 2 * 3
    // * 3 = 19.
    for (float side : {1.0f, -1.0f})
        for (auto [row, dy] : {std::pair{"Row1", 0.7f}, std::pair{"Row2", 0.0f}, std::pair{"Row3", -0.7f}})
            for (float dx : {1.0f, 1.5f, 2.0f}) expected.push_back({row, 0.5f + side * dx, 7 + dy});
    EXPECT_EQ(made().size(), 19u);
    EXPECT_EQ(made(), expected);
}

TEST_F(Formations, Event4PutsTheFourthBossBehindTwoSecondBosses) {
    start("EventFourSpanBombBossFour");
    // Measured from the anchor (0.5, 7), the fourth boss is 1.4 higher and the pair stands 0.7 to
    // either side.
    EXPECT_EQ(made(), (std::vector<Made>{{"BossD", 0.5f, 8.4f}, {"BossB", 1.2f, 7}, {"BossB", -0.2f, 7}}));
}

TEST_F(Formations, TheCarrierReleasesAJumperEveryIntervalAtItsOwnPlaceUntilItGoes) {
    GameObject& carrier = game.instantiate("@Carrier", {-1, 3, 0});
    game.frames(1);
    game.run(1.5);
    // One more frame lets a release due right at 1.5 seconds happen before the carrier moves;
    // otherwise the first jumper could appear at the new place.
    game.frames(1);
    carrier.setPosition({1, 2, 0});
    game.run(1.5);
    carrier.remove();
    // Five seconds would fit three more intervals, so a release that outlived its carrier would
    // show up in the list.
    game.run(5);
    std::vector<Made> jumpers;
    for (const Made& m : made())
        if (m.name == "Jumper") jumpers.push_back(m);
    EXPECT_EQ(jumpers, (std::vector<Made>{{"Jumper", -1, 3}, {"Jumper", 1, 2}}));
}

TEST_F(Formations, WaitsHoldStillWhilePaused) {
    start("EventSecondArmoredZombie");
    game.engine().setTimeScale(0.0f);
    // Ten seconds is five times the boss's wait of 2, yet just the six of the row, made at the
    // start, may be there.
    game.run(10);
    EXPECT_EQ(made().size(), 6u);
    game.engine().setTimeScale(1.0f);
    game.run(2.1);
    EXPECT_EQ(made().size(), 7u);
}

}  // namespace
}  // namespace hg::game
