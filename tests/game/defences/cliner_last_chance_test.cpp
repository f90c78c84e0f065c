/*
 * Checks two things that travel up the field: the cliner, which also drifts with the tilt of the
 * phone, and the last-chance sweep. The spawners create them from templates after a delay, and
 * each mover then climbs by itself and removes its object above a set height. A Recorder in the
 * scene stands in for the sound and keeps its calls in a static list, which is emptied after each
 * load. The climb speed is a parameter, so that tilt can be tested with no climb mixed in.
 */
#include "game/defences/cliner_last_chance.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::Recorder;

// Both start at (0, -4); the cliner climbs at 1 a second and goes above y 2, the
// sweep at 3 a second above y 3, after a delay of 0.5 s.
std::string travelField(float clinerSpeed) {
    // The speed is spliced in as text; std::to_string writes it with six decimals, which is a
    // valid JSON number.
    return R"({"objects": [
      {"name": "Start", "position": [0, -4]},
      {"name": "Sound", "behaviours": {"Recorder": {"label": "sound"}}},
      {"name": "Cliners", "behaviours": {"SpawnCliner": {"Cliner": "@Cliner", "SpawnClinerPosition": "Start",
        "ApClinerEffectEvent": [{"object": "Sound", "class": "Recorder", "handler": "Record"}]}}},
      {"name": "Sweeps", "behaviours": {"SpawnLastChanse": {"LastChanse": "@Sweep", "SpawnLastChance": "Start",
        "timeDelaySpawnLastChance": 0.5,
        "ApLaserEffectEvent": [{"object": "Sound", "class": "Recorder", "handler": "Record"}]}}}
    ],
    "templates": [
      {"name": "Cliner", "tag": "Cliner", "body": {"kind": "moved", "radius": 0.5, "linearDamping": 2},
       "behaviours": {"SpeedCliner": {"speed": )" +
           std::to_string(clinerSpeed) + R"(, "dir": [0, 1], "distance": 2, "forceValue": 4}}},
      {"name": "Sweep", "tag": "LastChance", "body": {"kind": "moved", "shape": "box", "size": [6, 0.2], "trigger": true},
       "behaviours": {"SpeedLastChance": {"speed": 3, "dir": [0, 1], "distance": 3}}}
    ]})";
}

class TravelTest : public ::testing::Test {
protected:
    void open(float clinerSpeed = 1.0f) {
        game = std::make_unique<test::TestGame>();
        game->loadText(travelField(clinerSpeed));
        game->frames(1);
        // The list is static and would still hold the calls of an earlier test, so it is cleared
        // once the scene has started.
        Recorder::calls.clear();
    }
    std::size_t count(const char* tag) { return game->scene().countTag(tag); }
    std::unique_ptr<test::TestGame> game;
};

// Each purchase carries its own delay: a later one neither replaces nor restarts an earlier one
// that is still waiting.
TEST_F(TravelTest, EveryQuickPurchaseSendsItsOwnClinerASecondLater) {
    open();
    for (int k = 0; k < 3; ++k) {
        game->call("Cliners", "SpawnCliner", "OnSpawnClinerEvent");
        game->frames(6);
    }
    // Purchases at 0, 0.1 and 0.2 s: the cliners come at 1.0, 1.1 and 1.2 s.
    game->frames(41);
    // 18 frames have passed in the loop and 41 here, so this is frame 59, one before the first
    // cliner is due. The next checks, at frames 61, 67 and 73, each fall one frame after an
    // arrival at 60, 66 and 72.
    EXPECT_EQ(count("Cliner"), 0u);
    game->frames(2);
    EXPECT_EQ(count("Cliner"), 1u);
    game->frames(6);
    EXPECT_EQ(count("Cliner"), 2u);
    game->frames(6);
    EXPECT_EQ(count("Cliner"), 3u);
    EXPECT_EQ(Recorder::calls.size(), 3u);
}

TEST_F(TravelTest, AClinerClimbsAndGoesOnceAboveItsHeight) {
    open();
    // A reading along z alone has no x or y to push with, so the climb is the only movement.
    game->engine().setAcceleration({0.0f, 0.0f, -1.0f});
    // Calls the spawning step itself, without the second of delay that follows a purchase, so the
    // climb is timed from here.
    game->call("Cliners", "SpawnCliner", "SpawnCliner_");
    game->run(3.0);
    ASSERT_EQ(count("Cliner"), 1u);
    // Three seconds at 1 a second lead from y -4 to -1. After 6.1 s it would be at 2.1, above its
    // height of 2, and so it is gone.
    EXPECT_NEAR(game->scene().withTag("Cliner").front()->position().y, -1.0f, 0.05f);
    game->run(3.1);
    EXPECT_EQ(count("Cliner"), 0u);
}

// With no climb and a push down the field the cliner never gets above y 2. Twenty seconds without
// removal show that height, not age, takes it out of play.
TEST_F(TravelTest, AClinerKeptBelowItsHeightStaysInPlay) {
    open(0.0f);
    game->engine().setAcceleration({0.0f, -1.0f, 0.0f});
    game->call("Cliners", "SpawnCliner", "SpawnCliner_");
    game->run(20.0);
    EXPECT_EQ(count("Cliner"), 1u);
}

struct TiltCase {
    const char* name;
    Vec3 acceleration;
    float towardsX;  // the sign of the sideways drift
    float towardsY;  // the sign of the drift along the field, on top of the climb
};

class Tilt : public TravelTest, public ::testing::WithParamInterface<TiltCase> {};

// The push follows the reading's direction alone: a phone lying almost flat drifts
// the cliner by the small x and y of its normalised reading.
TEST_P(Tilt, PushesTheClinerByTheNormalisedReading) {
    // The climb speed is 0, so what movement there is comes from the push.
    const TiltCase& c = GetParam();
    open(0.0f);
    game->engine().setAcceleration(c.acceleration);
    game->call("Cliners", "SpawnCliner", "SpawnCliner_");
    game->run(1.0);
    // Copied by value, because the second open below destroys this game and its objects.
    const Vec3 p = game->scene().withTag("Cliner").front()->position();
    EXPECT_GT(p.x * c.towardsX, 0.0f) << p.x;
    // Adding 4 takes away the start at y -4 and leaves the drift alone.
    EXPECT_GT((p.y + 4.0f) * c.towardsY, 0.0f) << p.y;
    // The strength is the same however hard the reading: only the direction counts.
    const Vec3 strong{c.acceleration.x * 3.0f, c.acceleration.y * 3.0f, c.acceleration.z * 3.0f};
    open(0.0f);
    game->engine().setAcceleration(strong);
    game->call("Cliners", "SpawnCliner", "SpawnCliner_");
    game->run(1.0);
    const Vec3 q = game->scene().withTag("Cliner").front()->position();
    // Dividing by the length cancels the factor of 3: 0.08 / 0.994 and 0.24 / 2.983 are both about
    // 0.080, so the two games should end at the same place but for rounding.
    EXPECT_NEAR(q.x, p.x, 1e-4f);
    EXPECT_NEAR(q.y, p.y, 1e-4f);
}

// The flat cases have x and y under a tenth of the reading, so they fail if such small tilts are
// ignored. The upright one has a strong negative y, which pushes down the field while x still
// pushes right.
INSTANTIATE_TEST_SUITE_P(Cliner, Tilt,
                         ::testing::Values(TiltCase{"FlatTippedRight", {0.08f, 0.05f, -0.99f}, 1.0f, 1.0f},
                                           TiltCase{"FlatTippedLeft", {-0.08f, -0.05f, -0.99f}, -1.0f, -1.0f},
                                           TiltCase{"Upright", {0.5f, -0.8f, -0.2f}, 1.0f, -1.0f}),
                         [](const ::testing::TestParamInfo<TiltCase>& test) { return std::string(test.param.name); });

// A zero vector has no direction to normalise. The exact comparison with the start also catches a
// NaN position, which equals nothing.
TEST_F(TravelTest, AReadingOfNothingPushesNothing) {
    open(0.0f);
    game->engine().setAcceleration({0.0f, 0.0f, 0.0f});
    game->call("Cliners", "SpawnCliner", "SpawnCliner_");
    game->run(1.0);
    EXPECT_EQ(game->scene().withTag("Cliner").front()->position(), (Vec3{0.0f, -4.0f, 0.0f}));
}

TEST_F(TravelTest, TheLastChanceHumsAtOnceSweepsAfterItsDelayAndGoesAboveItsHeight) {
    open();
    game->call("Sweeps", "SpawnLastChanse", "ActivateButtonLastChance");
    // Checked before any frame has run, so the sound comes from the press itself and not from the
    // spawn half a second later.
    EXPECT_EQ(Recorder::calls.size(), 1u);
    // The delay of 0.5 s is 30 frames: nothing at 29, the sweep at 31.
    game->frames(29);
    EXPECT_EQ(count("LastChance"), 0u);
    game->frames(2);
    ASSERT_EQ(count("LastChance"), 1u);
    game->run(1.0);
    // One second at 3 a second leads from y -4 to -1; the tolerance of 0.1 allows two frames of
    // 0.05 each.
    EXPECT_NEAR(game->scene().withTag("LastChance").front()->position().y, -1.0f, 0.1f);
    // The way from -4 to above 3 is 7 units, about 2.33 s, and this brings the run to 2.4 s.
    game->run(1.4);
    EXPECT_EQ(count("LastChance"), 0u);
}

}  // namespace
}  // namespace hg::game
