/*
 * Tests missile and poison salvos from the purchase until the button takes taps again. A test
 * opens a field built from JSON text, calls one spawner's purchase handler, then steps the game
 * frame by frame and checks the Timeline of zones, recorder calls and the button's return. A
 * Weapon value holds the scene names of one kind, so the same test body can serve both. The lane
 * limits and the recorder's call list live outside the game object, so opening a field sets them
 * afresh before the purchase.
 */
#include "game/defences/weapon_salvos.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/defences/lost_run_field.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::Recorder;

// Count, recharge and band go to both spawners, so a test picks its weapon only by what it buys.
// poolLife reaches the poison template alone; the missile template is given no lifetime.
struct SalvoSetup {
    int count = 0;
    float recharge = 1.0f;
    float minY = 1.0f;
    float maxY = 3.0f;
    int poolLife = 5;
};

// Both spawners with their buttons and clocks; every event reaches a recorder
// named after it. Missiles and pools carry their tags and nothing to touch.
std::string salvoField(const SalvoSetup& s) {
    // The text ends in a comma, so another object has to follow it in the list; after the last
    // recorder that is the missile button.
    const auto recorder = [](const char* label) {
        return R"({"name": ")" + std::string(label) + R"(", "behaviours": {"Recorder": {"label": ")" + label +
               R"("}}},)";
    };
    // A complete target list in its own brackets; the label has to be one of the recorder names,
    // since it is used as the object's name.
    const auto to = [](const char* label) {
        return R"([{"object": ")" + std::string(label) + R"(", "class": "Recorder", "handler": "Record"}])";
    };
    const std::string band = R"("minYweapon": )" + std::to_string(s.minY) + R"(, "maxYweapon": )" +
                             std::to_string(s.maxY);
    // Both clocks start inactive, so one that is active after a purchase was switched on by it.
    // The tags on the two templates are what watch() searches for.
    return R"({"objects": [)" + recorder("launch") + recorder("blast") + recorder("throw") + recorder("break") +
           recorder("pool") + R"(
      {"name": "MissileButton", "ui": {"button": true}, "children": [
        {"name": "MissileClock", "active": false, "ui": {"image": true}}]},
      {"name": "PoisonButton", "ui": {"button": true}, "children": [
        {"name": "PoisonClock", "active": false, "ui": {"image": true}}]},
      {"name": "Missiles", "behaviours": {"SpawnMissileSalvo": {
        "Missile": "@Missile", "ButtonActiveMissile": "MissileButton", "ImageClock": "MissileClock",
        "defoltCountMissile": )" + std::to_string(s.count) + R"(, "timeRechargeMissile": )" +
           std::to_string(s.recharge) + ", " + band + R"(,
        "APStartMissileEvent": )" + to("launch") + R"(, "APExplosionMissile": )" + to("blast") + R"(}}},
      {"name": "Bottles", "behaviours": {"SpawnPoison": {
        "Poison": "@Poison", "ButtonActivePoison": "PoisonButton", "ImageClock": "PoisonClock",
        "defoltCountPoison": )" + std::to_string(s.count) + R"(, "timeRechargePoison": )" +
           std::to_string(s.recharge) + ", " + band + R"(,
        "ApStartPosinEvent": )" + to("throw") + R"(, "ApBreakBottlePoisonEven": )" + to("break") +
           R"(, "ApPoisonEffect": )" + to("pool") + R"(}}}
    ],
    "templates": [
      {"name": "Missile", "tag": "Missile", "body": {"kind": "moved", "radius": 1, "trigger": true},
       "behaviours": {"TimeLifeMissile": {}}},
      {"name": "Poison", "tag": "Poison", "body": {"kind": "moved", "radius": 1, "trigger": true},
       "behaviours": {"TimeLifePoison": {"defoltTimeLifePoison": )" + std::to_string(s.poolLife) + R"(}}}
    ]})";
}

// What a run of frames showed: when each zone appeared and went, when each
// recorder was called, and when the button took taps again.
struct Timeline {
    // Moments are seconds of frames since watch() began. created and points grow together, one
    // entry for each zone; removed follows the order of disappearance, so it pairs with created by
    // index only if zones go in the order they came.
    std::vector<double> created;
    std::vector<double> removed;
    std::vector<Vec3> points;
    std::map<std::string, std::vector<double>> calls;
    // Stays at -1 if the button was never seen taking taps.
    double buttonBack = -1.0;
};

// spawner, cls and purchase say what buy() calls; tag, button and clock say what is watched and
// checked afterwards. name serves only to label failures.
struct Weapon {
    const char* name;
    const char* spawner;
    const char* cls;
    const char* purchase;
    const char* tag;
    const char* button;
    const char* clock;
};

// The timing test tells the weapons apart by address, so cases must point at this very object; a
// copy would be checked against the bottle sounds.
const Weapon kMissiles{"Missiles", "Missiles", "SpawnMissileSalvo", "OnSpawnMissileEvent", "Missile", "MissileButton",
                       "MissileClock"};
const Weapon kPoison{"Poison", "Bottles", "SpawnPoison", "OnSpawnPoisonEvent", "Poison", "PoisonButton", "PoisonClock"};

class SalvoTest : public ::testing::Test {
protected:
    // The lane limits are set after loading and one frame, so they hold whatever an earlier test
    // left in them; a test that wants another lane must set it after this call. The recorder is
    // emptied last, so only calls from the purchase onwards are counted.
    void open(const SalvoSetup& s, std::map<std::string, StoredValue> stored = {}) {
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadText(salvoField(s));
        game->frames(1);
        RangeSpawnWeapon::minXweapon = -2.0f;
        RangeSpawnWeapon::maxXweapon = 2.0f;
        Recorder::calls.clear();
    }
    void buy(const Weapon& w) { game->call(w.spawner, w.cls, w.purchase); }
    GameObject& button(const Weapon& w) { return *test::anyObject(game->scene(), w.button); }
    // Goes through anyObject because the clock is inactive outside a salvo, and the scene's own
    // look-up by name would miss it then.
    GameObject& clock(const Weapon& w) { return *test::anyObject(game->scene(), w.clock); }

    // Frame by frame for `seconds` of frames from now, watching the zones of `w`;
    // moments are counted in frames, so a pause shows. `pauseAt` (from now) holds
    // the game still for `pauseFor` seconds of frames.
    Timeline watch(const Weapon& w, double seconds, double pauseAt = -1.0, double pauseFor = 0.0) {
        Timeline t;
        std::vector<Handle> live;
        // Starts at the first recorded call, not at the present end of the list, so a sound fired
        // by the purchase itself is still booked, to the first frame.
        std::size_t seen = 0;
        const long frames = std::lround(seconds * 60.0);
        const long pauseFrom = std::lround(pauseAt * 60.0);
        const long pauseTo = pauseFrom + std::lround(pauseFor * 60.0);
        for (long f = 0; f < frames; ++f) {
            // Set before the frame runs, so the pause covers exactly the frames from pauseFrom up
            // to but not including pauseTo. A pause at 2.5 for 1.5 holds frames 150 to 239, while
            // the frame count that gives the moments goes on.
            game->engine().setTimeScale(pauseAt >= 0.0 && f >= pauseFrom && f < pauseTo ? 0.0f : 1.0f);
            game->frames(1);
            const double at = static_cast<double>(f + 1) / 60.0;
            for (; seen < Recorder::calls.size(); ++seen) t.calls[Recorder::calls[seen]].push_back(at);
            std::vector<Handle> next;
            for (GameObject* o : game->scene().withTag(w.tag)) {
                next.push_back(o->handle());
                // A handle absent from the previous frame's list is a new zone, and its position
                // is taken in the first frame it is seen.
                if (std::find(live.begin(), live.end(), o->handle()) == live.end()) {
                    t.created.push_back(at);
                    t.points.push_back(o->position());
                }
            }
            for (Handle h : live)
                if (std::find(next.begin(), next.end(), h) == next.end()) t.removed.push_back(at);
            live = next;
            // Only the first frame counts. The button must already be blocked when watching
            // starts, or this would book the first frame as its return.
            if (t.buttonBack < 0.0 && button(w).ui->interactable) t.buttonBack = at;
        }
        return t;
    }

    std::unique_ptr<test::TestGame> game;
};

// A frame and a physics step's worth of slack on each side of an expected moment.
constexpr double kSlack = 0.04;

// The sizes are compared first because the loop indexes both lists. A failed ASSERT leaves only
// this helper, so the calling test goes on to its other checks.
void expectTimes(const std::vector<double>& seen, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(seen.size(), expected.size()) << what;
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], expected[k], kSlack) << what << " " << k;
}

// ---- Salvo timing ----

struct TimingCase {
    const char* name;
    const Weapon* weapon;
    int count;
    float recharge;
    std::vector<double> zones;   // seconds after the purchase
    std::vector<double> sounds;  // the per-missile or per-bottle sound
    // A lead time plus one recharge for each zone: 2 + 3 * 1 = 5 for three missiles, 1.3 + 2 * 2 =
    // 5.3 for two bottles. With a count of 0 only the lead time is left.
    double buttonBack;
};

class SalvoTiming : public SalvoTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SalvoTiming, ZonesLandOnTheirBeatAndTheButtonReturnsAfterTheLast) {
    const TimingCase& c = GetParam();
    open({.count = c.count, .recharge = c.recharge});
    buy(*c.weapon);
    EXPECT_FALSE(button(*c.weapon).ui->interactable);
    EXPECT_TRUE(clock(*c.weapon).activeSelf());
    // The extra second catches a zone too many: a fourth missile would land at 5 and a third pool
    // at 5.6, both before the watch ends.
    Timeline t = watch(*c.weapon, c.buttonBack + 1.0);
    expectTimes(t.created, c.zones, "zones");
    // Looking up a label that was never called yields an empty list, which is what the cases
    // without zones expect.
    expectTimes(t.calls[c.weapon == &kMissiles ? "blast" : "break"], c.sounds, "sounds");
    EXPECT_NEAR(t.buttonBack, c.buttonBack, kSlack);
    EXPECT_FALSE(clock(*c.weapon).activeSelf());
    EXPECT_EQ(t.calls[c.weapon == &kMissiles ? "launch" : "throw"].size(), 1u);
}

// A missile's blast sounds as its zone appears, while a bottle breaks 0.3 seconds before its pool:
// 1.3 and 1.6, then 3.3 and 3.6.
INSTANTIATE_TEST_SUITE_P(
    Salvos, SalvoTiming,
    ::testing::Values(TimingCase{"NoMissiles", &kMissiles, 0, 1.0f, {}, {}, 2.0},
                      TimingCase{"ThreeMissilesASecondApart", &kMissiles, 3, 1.0f, {2, 3, 4}, {2, 3, 4}, 5.0},
                      TimingCase{"NoBottles", &kPoison, 0, 2.0f, {}, {}, 1.3},
                      TimingCase{"TwoBottlesTwoSecondsApart", &kPoison, 2, 2.0f, {1.6, 3.6}, {1.3, 3.3}, 5.3}),
    [](const ::testing::TestParamInfo<TimingCase>& test) { return std::string(test.param.name); });

// The first missile lands at 2, before the pause, and keeps its moment. Those due at 3 and 4 and
// the button due at 5 each move by 1.5.
TEST_F(SalvoTest, APauseDelaysEveryLaterMissileByItsLength) {
    open({.count = 3, .recharge = 1.0f});
    buy(kMissiles);
    Timeline t = watch(kMissiles, 7.0, 2.5, 1.5);
    expectTimes(t.created, {2.0, 4.5, 5.5}, "missiles");
    EXPECT_NEAR(t.buttonBack, 6.5, kSlack);
}

// The pause starts at 1.4, between the first bottle's break at 1.3 and its pool at 1.6, so that
// short wait is shown to stop as well: the pool comes at 2.6.
TEST_F(SalvoTest, APauseDelaysEveryLaterBottleByItsLength) {
    open({.count = 2, .recharge = 2.0f});
    buy(kPoison);
    Timeline t = watch(kPoison, 8.0, 1.4, 1.0);
    expectTimes(t.calls["break"], {1.3, 4.3}, "bottles");
    expectTimes(t.created, {2.6, 4.6}, "pools");
}

// ---- Stored counts and lifetimes ----

struct StoredCase {
    const char* name;
    const Weapon* weapon;
    std::map<std::string, StoredValue> stored;
    std::size_t zones;
};

class StoredCounts : public SalvoTest, public ::testing::WithParamInterface<StoredCase> {};

// The stored counts differ from the default of 2, so the two sources cannot be mistaken for each
// other. The longest salvo, five missiles half a second apart, drops its last at 4, well inside
// the 8 seconds.
TEST_P(StoredCounts, ASalvoDropsTheStoredCountOrTheSceneDefault) {
    open({.count = 2, .recharge = 0.5f}, GetParam().stored);
    buy(*GetParam().weapon);
    EXPECT_EQ(watch(*GetParam().weapon, 8.0).created.size(), GetParam().zones);
}

INSTANTIATE_TEST_SUITE_P(
    Salvos, StoredCounts,
    ::testing::Values(StoredCase{"MissilesByDefault", &kMissiles, {}, 2},
                      StoredCase{"StoredMissiles", &kMissiles, {{"SaveCountMissile", test::storedInt(5)}}, 5},
                      StoredCase{"BottlesByDefault", &kPoison, {}, 2},
                      StoredCase{"StoredBottles", &kPoison, {{"SaveCountPoison", test::storedInt(4)}}, 4}),
    [](const ::testing::TestParamInfo<StoredCase>& test) { return std::string(test.param.name); });

struct LifetimeCase {
    const char* name;
    const Weapon* weapon;
    std::map<std::string, StoredValue> stored;
    double life;
};

class Lifetimes : public SalvoTest, public ::testing::WithParamInterface<LifetimeCase> {};

// One zone only, so created[0] and removed[0] belong together. The slowest case, a pool made at
// 1.6 that lives 5 seconds, goes at 6.6, before the watch ends at 10.
TEST_P(Lifetimes, AZoneIsRemovedWhenItsLifetimeIsOver) {
    open({.count = 1, .recharge = 0.5f, .poolLife = 5}, GetParam().stored);
    buy(*GetParam().weapon);
    Timeline t = watch(*GetParam().weapon, 10.0);
    ASSERT_EQ(t.created.size(), 1u);
    ASSERT_EQ(t.removed.size(), 1u);
    EXPECT_NEAR(t.removed[0] - t.created[0], GetParam().life, kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, Lifetimes,
    ::testing::Values(LifetimeCase{"MissileOneSecond", &kMissiles, {}, 1.0},
                      LifetimeCase{"PoolWithoutItsKey", &kPoison, {}, 5.0},
                      LifetimeCase{"PoolWithItsKey", &kPoison, {{"SaveTimeLifePoison", test::storedInt(3)}}, 3.0}),
    [](const ::testing::TestParamInfo<LifetimeCase>& test) { return std::string(test.param.name); });

// ---- Landing points ----

struct BandCase {
    const char* name;
    float minX, maxX, minY, maxY;
};

class LandingPoints : public SalvoTest, public ::testing::WithParamInterface<BandCase> {};

// A band of one value makes each end the only landing point: both ends are included.
TEST_P(LandingPoints, EveryZoneLandsInsideTheLaneAndTheBand) {
    const BandCase& c = GetParam();
    for (const Weapon* w : {&kMissiles, &kPoison}) {
        open({.count = 12, .recharge = 0.4f, .minY = c.minY, .maxY = c.maxY});
        // The lane has to follow open(), which puts it back to -2 and 2; the band travels in the
        // scene text instead.
        RangeSpawnWeapon::minXweapon = c.minX;
        RangeSpawnWeapon::maxXweapon = c.maxX;
        buy(*w);
        Timeline t = watch(*w, 7.0);
        // Without this count a salvo that dropped nothing would pass, as the loop below would have
        // no points to check. The twelfth missile is due at 2 + 11 * 0.4 = 6.4, inside the 7
        // seconds.
        ASSERT_EQ(t.points.size(), 12u) << w->name;
        for (const Vec3& p : t.points) {
            EXPECT_GE(p.x, c.minX) << w->name;
            EXPECT_LE(p.x, c.maxX) << w->name;
            EXPECT_GE(p.y, c.minY) << w->name;
            EXPECT_LE(p.y, c.maxY) << w->name;
            EXPECT_EQ(p.z, 0.0f) << w->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Salvos, LandingPoints,
                         ::testing::Values(BandCase{"WideBand", -2.0f, 2.0f, -1.0f, 3.0f},
                                           BandCase{"LowerEnds", -2.0f, -2.0f, -1.0f, -1.0f},
                                           BandCase{"UpperEnds", 2.0f, 2.0f, 3.0f, 3.0f}),
                         [](const ::testing::TestParamInfo<BandCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
