/*
 * Checks the life of a barrier: purchase, placement a second later, loss of health by contact, and
 * breaking. Purchases go through SpawnBarrier, whose static boolFirstBarrier tells whether the
 * place is free: it falls at the purchase and rises when the barrier breaks. Contacts are mostly
 * reported straight to the barrier by tag, so damage is tested without moving enemies; the last
 * test drops a real bomb. Full health is the static Barrier::healthBarrier, while
 * _healthBarrierNow belongs to the single barrier, and tests compare the two.
 */
#include "game/defences/barrier.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/defences/home.hpp"
#include "game/defences/lost_run_field.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::FieldSetup;

class BarrierTest : public test::LostRunTest {
protected:
    // A barrier of 50 that breaks in 3 s; a bomb of the fourth boss deals 20.
    void open(std::map<std::string, StoredValue> stored = {}) {
        // The tests below do their sums with these numbers, so a change here moves the blow on
        // which a barrier breaks and the frames at which it sounds and goes.
        FieldSetup s;
        s.barrier = R"("defoltHealthBarrier": 50, "AttackDelay": 0.09, "timeAnimation": 3.0,
                       "damageFirstZombie": 10, "damageBossFirst": 20, "damageArmoredThirdZombie": 30,
                       "damageBossSecond": 40, "damageBulletShotFourthZombie": 5, "damageBulletBossThird": 6,
                       "damageBombFivsZombie": 7, "damageBombBossFourth": 20)";
        openField(s, std::move(stored));
    }
    // Counts by tag, so a barrier that is still breaking is included beside a new one.
    std::size_t barriers() { return scene().countTag("Barrier"); }
    // Looks the barrier up by name, which is clear only while one exists; a test with two keeps a
    // handle to the one it means.
    GameObject& barrierObject() { return game->object("Barrier"); }
    Barrier& barrier() { return *barrierObject().get<Barrier>(); }
    // A barrier bought and standing.
    void place() {
        // The barrier comes 60 frames after the purchase; the 61st puts the check past that edge.
        buyBarrier();
        game->frames(61);
        ASSERT_EQ(barriers(), 1u);
    }
    // With begin true this is a first touch, which shots and bombs act on; with false it is a
    // lasting contact, which biters act on.
    void report(const std::string& tag, bool begin) { reportContact(barrier(), tag, begin); }
    // Uses find, so a flag the animator never received reads as false and is not created by
    // asking.
    bool flag(const char* name) {
        const auto& flags = barrierObject().animator->flags;
        const auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
};

// ---- Set-up ----

TEST_F(BarrierTest, FullHealthIsTheStoredUpgradeOrTheSceneDefault) {
    open();
    place();
    EXPECT_EQ(barrier()._healthBarrierNow, 50);
    // A second open replaces the game, so this barrier starts from the stored 80 and not from the
    // scene's 50.
    open({{"SaveHealthBarrier", test::storedInt(80)}});
    place();
    EXPECT_EQ(Barrier::healthBarrier, 80);
    EXPECT_EQ(barrier()._healthBarrierNow, 80);
}

// ---- Placement: one at a time, a second after the purchase ----

TEST_F(BarrierTest, PurchaseStandsABarrierAtItsPointOneSecondLater) {
    open();
    buyBarrier();
    // The place is taken at the purchase itself, a full second before a barrier stands; this is
    // what turns away a second purchase during the wait.
    EXPECT_FALSE(SpawnBarrier::boolFirstBarrier);
    game->frames(59);
    EXPECT_EQ(barriers(), 0u);
    game->frames(2);
    ASSERT_EQ(barriers(), 1u);
    EXPECT_EQ(barrierObject().position(), (Vec3{0.0f, -3.0f, 0.0f}));
}

// The second purchase falls in the first one's delay, at frame 10, and the third after the barrier
// stands, at frame 70. The last 120 frames are twice the delay, so a barrier from either would
// have shown by then.
TEST_F(BarrierTest, PurchasesWhileOneIsOnItsWayOrStandingPlaceNothing) {
    open();
    buyBarrier();
    game->frames(10);
    buyBarrier();
    game->frames(60);
    buyBarrier();
    game->frames(120);
    EXPECT_EQ(barriers(), 1u);
}

// ---- Damage ----

struct BarrierDamageCase {
    const char* name;
    // Tags of lasting contacts, reported one by one in this order after the first touch, if there
    // is one.
    std::vector<const char*> continuing;
    const char* begin;  // or nullptr
    int lost;
    std::size_t strikes;  // each shakes and sounds
};

// Lasting contacts move the bite timers on whatever their tag, so five "Untagged" reports bring
// them near the delay without a bite. In EveryBiterHasItsTimer the sixth report then bites for 10
// and the seventh for 30, 40 in two strikes; with one shared timer the first bite would have used
// up the wait of the second.
const BarrierDamageCase kDamageCases[] = {
    {"ZombieBitesAfterTheDelay", std::vector<const char*>(6, "FirstZombie"), nullptr, 10, 1},
    {"EveryBiterHasItsTimer",
     {"Untagged", "Untagged", "Untagged", "Untagged", "Untagged", "FirstZombie", "ArmoredThirdZombie"}, nullptr, 40, 2},
    {"BossesBiteToo", {"Untagged", "Untagged", "Untagged", "Untagged", "Untagged", "BossFirst"}, nullptr, 20, 1},
    {"SecondBossBites", {"Untagged", "Untagged", "Untagged", "Untagged", "Untagged", "BossSecond"}, nullptr, 40, 1},
    {"JumpingZombieNeverBitesTheBarrier", std::vector<const char*>(30, "FastSecondZombie"), nullptr, 0, 0},
    {"ShotHitsOnce", std::vector<const char*>(3, "BulletShotFourthZombie"), "BulletShotFourthZombie", 5, 1},
    {"BossShotHitsOnce", {}, "BulletBossThird", 6, 1},
    {"BombHitsOnce", {}, "BombFivsZombie", 7, 1},
    {"FourthBossBombThatLeavesHealthOnlyShakes", {}, "BombBossFourth", 20, 1},
};

class BarrierDamage : public BarrierTest, public ::testing::WithParamInterface<BarrierDamageCase> {};

TEST_P(BarrierDamage, LosesHealthShakesAndSounds) {
    open();
    place();
    if (GetParam().begin) report(GetParam().begin, true);
    for (const char* tag : GetParam().continuing) report(tag, false);
    EXPECT_EQ(Barrier::healthBarrier - barrier()._healthBarrierNow, GetParam().lost);
    EXPECT_EQ(flag("ShakeBarrier"), GetParam().lost > 0);
    // Compares with all sounds in the trace, so buying and placing must not have made any.
    EXPECT_EQ(game->trace({"sound"}).size(), GetParam().strikes);
    EXPECT_EQ(scene().countTag("Home"), 1u);
    // The place stays taken as long as the barrier has health left; no case here takes the full
    // 50.
    EXPECT_FALSE(SpawnBarrier::boolFirstBarrier);
}

INSTANTIATE_TEST_SUITE_P(Contacts, BarrierDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Breaking ----

TEST_F(BarrierTest, BreakFreesThePlaceAtOnceSoundsHalfwayAndRemovesAtTheEnd) {
    open();
    place();
    // Five shots of 5 make 25 and four boss shots of 6 make 24, so 49 of 50 are gone and 1 is
    // left. The next shot of 5 crosses zero.
    for (int i = 0; i < 5; ++i) report("BulletShotFourthZombie", true);  // 25
    for (int i = 0; i < 4; ++i) report("BulletBossThird", true);         // 49
    EXPECT_FALSE(SpawnBarrier::boolFirstBarrier);
    report("BulletShotFourthZombie", true);  // 54: broken
    EXPECT_TRUE(SpawnBarrier::boolFirstBarrier);
    EXPECT_TRUE(flag("BreakBarrier"));
    // Breaking refills the health at once, although the object stands for another 3 s of
    // animation.
    EXPECT_EQ(barrier()._healthBarrierNow, 50);

    // Filters by clip, because the blows that broke the barrier made sounds of their own.
    const auto crashes = [&] {
        std::size_t n = 0;
        for (const Json& j : game->trace({"sound"})) n += j["clip"] == "barrier_crash";
        return n;
    };
    // Half of the 3 s animation is 1.5 s, or frame 90, and its end is frame 180. The checks at
    // frames 85, 95, 175 and 185 lie five frames either side of each.
    game->frames(85);  // 1.42 s
    EXPECT_EQ(crashes(), 0u);
    game->frames(10);  // 1.58 s
    EXPECT_EQ(crashes(), 1u);
    game->frames(80);  // 2.92 s
    EXPECT_EQ(barriers(), 1u);
    game->frames(10);  // 3.08 s
    EXPECT_EQ(barriers(), 0u);
    EXPECT_EQ(crashes(), 1u);
}

TEST_F(BarrierTest, NewPurchaseWhileTheOldOneBreaksStandsOneSecondLater) {
    open();
    place();
    // 20 + 20 + 7 = 47, then a shot of 5 makes 52 and breaks the barrier of 50.
    report("BombBossFourth", true);
    report("BombBossFourth", true);
    report("BombFivsZombie", true);  // 47
    report("BulletShotFourthZombie", true);
    ASSERT_TRUE(SpawnBarrier::boolFirstBarrier);
    buyBarrier();
    game->frames(61);
    EXPECT_EQ(barriers(), 2u);  // the new one stands, the old one still breaks
    // Frame 181 after the break, just past the 180 of the animation, so the old barrier has gone
    // and the new one remains.
    game->frames(120);
    EXPECT_EQ(barriers(), 1u);
}

TEST_F(BarrierTest, BreakingBarrierStillTakesBlowsButNeverFreesThePlaceAgain) {
    open();
    place();
    // Taken while there is only one barrier, since a lookup by name could later give the new one.
    const Handle old = barrierObject().handle();
    // Ten shots of 5 are exactly 50: reaching zero is enough to break, without going below it.
    for (int i = 0; i < 10; ++i) report("BulletShotFourthZombie", true);  // broken
    buyBarrier();
    game->frames(61);
    ASSERT_EQ(barriers(), 2u);
    ASSERT_FALSE(SpawnBarrier::boolFirstBarrier);

    Barrier& breaking = *scene().get(old)->get<Barrier>();
    for (int i = 0; i < 10; ++i) {
        const Contact c{*scene().get(old), "BulletShotFourthZombie"};
        // Sent to the old barrier by hand, through the engine's dispatch, because report picks its
        // target by name.
        game->engine().dispatch([&] { breaking.onContactBegin(c); });
    }
    EXPECT_EQ(breaking._healthBarrierNow, 50);  // counted down from full again, and full again
    // A second break of the old barrier must leave the flag down: the place now belongs to the new
    // one, and raising it would let a further purchase through.
    EXPECT_FALSE(SpawnBarrier::boolFirstBarrier);
    buyBarrier();
    game->frames(61);
    // Only 122 frames after the first break, so the old barrier is still there; a purchase let
    // through would make three.
    EXPECT_EQ(barriers(), 2u);
}

// ---- A bomb of the fourth boss that breaks the barrier takes the home with it ----

TEST_F(BarrierTest, FourthBossBombThatBreaksTheBarrierEndsTheRun) {
    open();
    place();
    // Exactly the damage of this bomb, so the one hit breaks the barrier.
    barrier()._healthBarrierNow = 20;
    // The bomb drops from above onto the barrier (top at y -2.8).
    GameObject* bomb = scene().instantiate(TemplateRef{scene().findTemplate("BombBossFourth")->handle()}, {0, -1.5f, 0});
    // From y -1.5 to the top at -2.8 is 1.3 units, about a third of a second at this speed, so 30
    // frames cover the fall and the hit.
    bomb->setVelocity({0.0f, -4.0f});
    game->frames(30);

    std::vector<std::string> calls;
    for (const Json& j : game->trace({"call"})) calls.push_back(j["handler"].get<std::string>());
    // Exactly one call, so the breaking barrier must not end the run twice.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnDestroyHomeEvent"), 1);
    EXPECT_EQ(scene().countTag("Home"), 0u);
    EXPECT_TRUE(SpawnBarrier::boolFirstBarrier);
    EXPECT_TRUE(flag("BreakBarrier"));
}

}  // namespace
}  // namespace hg::game
