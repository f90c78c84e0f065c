/*
 * Drives the gun with touches and counts what it fires. kField wires just enough of the game for
 * that: MoveKiller steers the gun to the finger, SpawnBullets fires from the muzzle while a finger
 * is down, and a shot sets off a sound through ApKiller. That sound is what the tests count as
 * shots, since a bullet leaves the scene after half a second at most. Firing goes by physics steps
 * of 0.02 s, longer than a frame, so a shot gets two frames to appear where a move needs one.
 * Loading sets the static recharge time, so tests change it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/defences/killer.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The gun near the bottom with its muzzle as a child, the shot sound wired like the
// game's, and obstacles named after their tags for the bullets to meet.
constexpr const char* kField = R"({
  "objects": [
    {"name": "Main Camera", "camera": {"orthographicSize": 5}},
    {"name": "Killer", "position": [0, -4, 0], "animator": {}, "behaviours": {"MoveKiller": {}},
     "children": [{"name": "Muzzle", "position": [0, 0.5, 0], "animator": {}}]},
    {"name": "GunSound", "audio": {}, "behaviours": {"ApKiller": {"APKillerShot": "GunSound",
        "AudioClipKillerShotEffect": "gun_shot"}}},
    {"name": "Spawner", "behaviours": {"SpawnBullets": {"SpawnPosition": "Muzzle", "Bullet": "@Bullet",
        "defoltTimeRechargeBullet": 0.2, "KilerAnimator": "Killer", "ShotBulletAnimator": "Muzzle",
        "ApShotKillerEffectEvent": [{"object": "GunSound", "class": "ApKiller", "handler": "ApKillerShott"}]}}},
    {"name": "GameManagerKiller", "behaviours": {"KillerOutSideCavera": {"Killer": "Killer"}}}
  ],
  "templates": [
    {"name": "Bullet", "tag": "Bullet", "body": {"kind": "moved", "shape": "circle", "radius": 0.1},
     "behaviours": {"SpeedBullet": {"speed": 10, "dir": [0, 1], "distance": 5}}},
    {"name": "FirstZombie", "tag": "FirstZombie", "body": {"kind": "static", "shape": "circle", "radius": 0.3}},
    {"name": "BossThird", "tag": "BossThird", "body": {"kind": "static", "shape": "circle", "radius": 0.3}},
    {"name": "Cliner", "tag": "Cliner", "body": {"kind": "static", "shape": "circle", "radius": 0.3}},
    {"name": "Barrier", "tag": "Barrier", "body": {"kind": "static", "shape": "box", "size": [4, 0.3]}},
    {"name": "Home", "tag": "Home", "body": {"kind": "static", "shape": "box", "size": [4, 0.3]}}
  ]
})";

// The game is made with its stored progress at construction, but the scene is loaded only by
// load(). That leaves room to change the screen size first, or to load an altered kField instead.
class KillerTest : public ::testing::Test {
protected:
    explicit KillerTest(std::map<std::string, StoredValue> stored = {}) : game(std::move(stored)) {}
    void load() {
        game.loadText(kField);
        game.frames(1);
    }
    // A running total since the game was made, so tests compare it before and after. Counting
    // bullets would not do, as they disappear after their distance.
    int shots() {
        return static_cast<int>(game.audio().timesPlayed("gun_shot"));
    }
    // Game times of the shots fired during `frames` frames.
    std::vector<double> shotTimes(int frames) {
        // Each time is that of the frame in which the shot was seen, so it can be up to a frame
        // late. Two shots in one frame would give the same time twice.
        std::vector<double> at;
        for (int f = 0; f < frames; ++f) {
            const int before = shots();
            game.frames(1);
            for (int i = before; i < shots(); ++i) at.push_back(game.engine().gameTime());
        }
        return at;
    }
    SpawnBullets& gun() { return game.behaviour<SpawnBullets>("Spawner"); }

    test::TestGame game;
};

class FireRate : public KillerTest, public ::testing::WithParamInterface<float> {};

TEST_P(FireRate, HeldFingerFiresAboutEveryRechargeRoundedUpToWholeSteps) {
    load();
    // Set after load(), because loading writes the stored or default recharge into this static
    // member and would undo an earlier value.
    SpawnBullets::timeRechargeBullet = GetParam();
    const double start = game.engine().gameTime();
    game.engine().touchDown({360, 1000});
    // 120 frames are 2 s, room for about four shots even at the slowest recharge of 0.5 s.
    const std::vector<double> at = shotTimes(120);
    // Three shots give at least two gaps to measure, and front() below needs one shot to exist.
    ASSERT_GE(at.size(), 3u);
    EXPECT_LE(at.front() - start, 0.04);
    // A gap is never shorter than the recharge. It can be longer by the rounding up to a whole
    // step and by the wait for the next frame: 0.35 s is 17.5 steps, so it takes 18, or 0.36 s,
    // and is seen after 21 or 22 frames.
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_GE(at[i] - at[i - 1], GetParam() - 1e-6);
        EXPECT_LE(at[i] - at[i - 1], GetParam() + 0.06);
    }
}

INSTANTIATE_TEST_SUITE_P(Recharges, FireRate, ::testing::Values(0.2f, 0.35f, 0.5f));

struct ReloadCase {
    float recharge;  // seconds
    int steps;       // physics steps from one shot to the next
};

class ReloadSteps : public KillerTest, public ::testing::WithParamInterface<ReloadCase> {};

// A recharge that is no whole number of steps rounds up: 0.25 s is 12.5 steps and fires every 13.
// Whole ones must not gain a step, so 0.06 s has to give 3 and not 4, although 0.02 added up in
// floating point need not reach 0.06 exactly.
TEST_P(ReloadSteps, AReloadOfWholeStepsFiresEveryThatManySteps) {
    load();
    SpawnBullets::timeRechargeBullet = GetParam().recharge;
    game.engine().touchDown({360, 1000});
    // Frames of one physics step each, so a shot is seen in the step that fired it.
    std::vector<int> firedAt;
    // 80 steps hold at least five shots at the longest reload of 15 steps.
    for (int step = 0; step < 80; ++step) {
        const int before = shots();
        game.engine().frame(0.02);
        if (shots() > before) firedAt.push_back(step);
    }
    ASSERT_GE(firedAt.size(), 3u);
    for (std::size_t i = 1; i < firedAt.size(); ++i) EXPECT_EQ(firedAt[i] - firedAt[i - 1], GetParam().steps);
}

// The tests are named by their step count, so two cases with the same count would clash.
INSTANTIATE_TEST_SUITE_P(Recharges, ReloadSteps,
                         ::testing::Values(ReloadCase{0.02f, 1}, ReloadCase{0.06f, 3}, ReloadCase{0.1f, 5},
                                           ReloadCase{0.2f, 10}, ReloadCase{0.25f, 13}, ReloadCase{0.3f, 15}),
                         [](const auto& test) { return std::to_string(test.param.steps) + "Steps"; });

TEST_F(KillerTest, LiftingStopsAndANewTouchAfterAGapFiresAtTheNextStep) {
    load();
    game.engine().touchDown({360, 1000});
    game.run(0.5);
    game.engine().touchUp();
    const int held = shots();
    // A second is longer than a bullet's flight of 5 units at speed 10, so the bullets of the
    // first touch are gone and the count of 1 below is the new shot alone.
    game.run(1.0);
    EXPECT_EQ(shots(), held);
    game.engine().touchDown({100, 1000});
    // One frame, 1/60 s, can pass without a physics step; two frames, 1/30 s, contain at least
    // one. They are also far shorter than the recharge, so there is no second shot.
    game.frames(2);
    EXPECT_EQ(shots(), held + 1);
    EXPECT_EQ(game.scene().countTag("Bullet"), 1u);
}

TEST_F(KillerTest, AShotCreatesABulletAtTheMuzzleAndPlaysBothAnimations) {
    load();
    game.engine().touchDown({360, 1000});
    game.frames(2);
    const auto bullets = game.scene().withTag("Bullet");
    ASSERT_EQ(bullets.size(), 1u);
    // Only x is compared, as the bullet may already have flown up from the muzzle.
    EXPECT_NEAR(bullets[0]->position().x, game.object("Muzzle").position().x, 1e-5);
    EXPECT_EQ(game.object("Killer").animator->playing, "KilerAnimator");
    EXPECT_EQ(game.object("Muzzle").animator->playing, "ShotBulletAnimator");
}

struct PauseCase {
    const char* name;
    bool stopKiller;  // the pause screen tells the gun first
    bool steers;
};

// The two cases show that a time scale of zero stops the firing but not the steering; for that the
// gun has to be told.
class WhilePaused : public KillerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(WhilePaused, NeverFiresAndSteersOnlyWhenNotTold) {
    const PauseCase c = GetParam();
    load();
    if (c.stopKiller) game.call("Killer", "MoveKiller", "StopKiller");
    game.engine().setTimeScale(0.0f);
    game.engine().touchDown({540, 1000});
    game.run(1.0);
    EXPECT_EQ(shots(), 0);
    // The gun starts at x 0 and the finger is to the right of it, so any other x means it was
    // steered.
    EXPECT_EQ(game.object("Killer").position().x != 0.0f, c.steers);
    game.call("Killer", "MoveKiller", "StartKiller");
    game.engine().setTimeScale(1.0f);
    // The finger has been down since the pause. Exactly one shot follows, so the paused second has
    // not saved up shots to be fired at once.
    game.frames(2);
    EXPECT_EQ(shots(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhilePaused,
                         ::testing::Values(PauseCase{"PauseScreen", true, false},
                                           PauseCase{"TimeScaleOnly", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Panels: a finger on a full-screen panel is the panel's ----

struct PanelCase {
    const char* name;
    const char* panel;  // UI objects laid over the field
    bool holds;         // the finger neither steers nor fires
};

class UnderAPanel : public KillerTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(UnderAPanel, AFingerOnAFullScreenPanelNeitherSteersNorFires) {
    std::string field = kField;
    const std::string objects = "\"objects\": [";
    // The panel goes in as the first entry of the objects array, hence the comma after it. The
    // rest of the field stays the same in every case.
    field.insert(field.find(objects) + objects.size(), std::string(GetParam().panel) + ",");
    game.loadText(field);
    game.frames(1);
    // On a screen of 720 x 1280 this point lies under the anchor used by the smaller UI objects:
    // 0.75 * 720 = 540 and 0.78 * 1280 is about 998. The finger is therefore on the button in the
    // cases that have one.
    game.engine().touchDown({540, 1000});
    game.run(0.5);
    const bool steered = game.object("Killer").position().x != 0.0f;
    EXPECT_EQ(steered, !GetParam().holds);
    EXPECT_EQ(shots() > 0, !GetParam().holds);
    EXPECT_EQ(game.scene().countTag("Bullet") > 0, !GetParam().holds);
}

// A panel holds the finger when it is active, drawn with a colour or a picture, and covers the
// full screen. Each false case lacks one of these: one is hidden, one has nothing to draw, one is
// small, and one stretches only over a parent of 300 x 200.
INSTANTIATE_TEST_SUITE_P(
    Panels, UnderAPanel,
    ::testing::Values(
        PanelCase{"FullScreenPanel", R"({"name": "P", "ui": {"stretch": true, "order": 50, "color": [0, 0, 0, 0.9]}})", true},
        PanelCase{"ItsButtonOverTheFinger",
                  R"({"name": "P", "ui": {"stretch": true, "order": 50, "color": [0, 0, 0, 0.9]}, "children": [
                       {"name": "Back", "ui": {"anchor": [0.75, 0.78], "size": [300, 200], "order": 51, "button": true,
                                               "color": [1, 1, 1, 1]}}]})",
                  true},
        PanelCase{"AFullScreenPicture", R"({"name": "P", "ui": {"stretch": true, "order": 50, "picture": "crystal"}})", true},
        PanelCase{"HiddenPanel",
                  R"({"name": "P", "active": false, "ui": {"stretch": true, "order": 50, "color": [0, 0, 0, 0.9]}})", false},
        PanelCase{"ClearCanvas", R"({"name": "P", "ui": {"stretch": true, "order": 2}})", false},
        PanelCase{"AButtonOnTheField",
                  R"({"name": "P", "ui": {"anchor": [0.75, 0.78], "size": [300, 200], "order": 10, "button": true,
                                          "color": [1, 1, 1, 1]}})",
                  false},
        PanelCase{"StretchedOverASmallParentOnly",
                  R"({"name": "P", "ui": {"anchor": [0.75, 0.78], "size": [300, 200], "order": 10, "color": [0, 0, 0, 0.5]},
                      "children": [{"name": "Q", "ui": {"stretch": true, "order": 11, "color": [1, 1, 1, 1]}}]})",
                  false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KillerTest, AFingerHeldWhenAPanelOpensStopsSteeringAndSteersAgainWhenItCloses) {
    std::string field = kField;
    const std::string objects = "\"objects\": [";
    field.insert(field.find(objects) + objects.size(),
                 R"({"name": "P", "ui": {"stretch": true, "order": 50, "color": [0, 0, 0, 0.9]}},)");
    game.loadText(field);
    // Bullets join the pool meanwhile: the panel is held by its handle.
    const Handle panel = game.object("P").handle();
    // The lookup is done anew at each call, because a pointer kept from before could be left
    // dangling when the pool grows.
    const auto show = [&](bool shown) { game.scene().get(panel)->setActive(shown); };
    show(false);
    game.frames(1);
    game.engine().touchDown({540, 1000});
    game.frames(2);
    const float right = game.object("Killer").position().x;
    EXPECT_GT(right, 1.0f);
    show(true);
    // The finger moves while the panel is open, so the gun's place afterwards tells whether it
    // goes to where the finger is now or to where it was when the panel opened.
    game.engine().touchMove({100, 1000});
    game.frames(3);
    EXPECT_FLOAT_EQ(game.object("Killer").position().x, right);
    show(false);
    game.frames(1);
    EXPECT_LT(game.object("Killer").position().x, -1.0f);
}

TEST_F(KillerTest, TheGunFollowsTheFingerSidewaysOnly) {
    load();
    game.engine().touchDown({540, 100});
    game.frames(1);
    const Vec3 p = game.object("Killer").position();
    // At 128 pixels a unit, 1280 over 10 units, x 540 is 180 pixels right of the middle, or about
    // 1.4 units.
    EXPECT_FLOAT_EQ(p.x, game.engine().screenToWorld({540, 100}).x);
    EXPECT_FLOAT_EQ(p.y, -4.0f);
    EXPECT_GT(p.x, 1.0f);
    // The finger moves far in both directions, but only x may follow.
    game.engine().touchMove({100, 1200});
    game.frames(1);
    EXPECT_LT(game.object("Killer").position().x, -1.0f);
}

// A window wider than the field shows it as a centred column with margins beside:
// a finger in a margin, or far past the window, holds the gun at the field's edge.
TEST_F(KillerTest, InALandscapeWindowTheGunStopsAtTheEdgeOfTheFieldShown) {
    // Set before load(), so the field is laid out for this window from its first frame.
    game.backend().setScreenSize({1400.0f, 800.0f});
    load();
    // Half the field's width: 5 units of half height at 720 x 1280.
    const float edge = 5.0f * 720.0f / 1280.0f;
    for (const float px : {1200.0f, 1400.0f, 4400.0f, 200.0f, 0.0f, -3000.0f}) {
        SCOPED_TRACE("finger at x " + std::to_string(px));
        game.engine().touchDown({px, 700.0f});
        game.frames(1);
        EXPECT_NEAR(std::abs(game.object("Killer").position().x), edge, 1e-4f);
        game.engine().touchUp();
        game.frames(1);
    }
    // 60 pixels right of the window's middle at 80 pixels a unit: 0.75 units, well inside the
    // edge.
    game.engine().touchDown({760.0f, 700.0f});
    game.frames(1);
    EXPECT_NEAR(game.object("Killer").position().x, game.engine().screenToWorld({760.0f, 700.0f}).x, 1e-5f)
        << "on the field it follows the finger";
}

// ---- Several fingers: the oldest still down steers, any finger fires ----

struct FingerStep {
    // A lift has no place of its own, so x stays 0 for 'u' and is not read.
    char op;  // 'd' down, 'm' move, 'u' up
    FingerId finger;
    float x = 0.0f;  // pixels
};

struct FingersCase {
    const char* name;
    std::vector<FingerStep> steps;
    float steeredX;  // pixels: the finger the gun ends under
    bool fires;
};

class Fingers : public KillerTest, public ::testing::WithParamInterface<FingersCase> {};

TEST_P(Fingers, TheOldestFingerStillDownSteersAndAnyFingerFires) {
    load();
    for (const FingerStep& s : GetParam().steps) {
        if (s.op == 'd') game.engine().touchDown({s.x, 1000}, s.finger);
        if (s.op == 'm') game.engine().touchMove({s.x, 1000}, s.finger);
        if (s.op == 'u') game.engine().touchUp(s.finger);
        // The frames between the steps let the gun react to each one before the next, so a case is
        // a sequence and not several touches at once.
        game.frames(3);
    }
    // Long past any hand-over: the gun stands under its finger.
    game.run(0.5);
    // Counted only after the wait, so shots from the steps themselves do not matter. The half
    // second that follows is longer than two recharges of 0.2 s, so a held finger is bound to add
    // one.
    const int before = shots();
    game.run(0.5);
    EXPECT_NEAR(game.object("Killer").position().x, game.engine().screenToWorld({GetParam().steeredX, 1000}).x, 1e-4);
    EXPECT_EQ(shots() > before, GetParam().fires);
}

// The order is that of touching down, not of the finger's number. With 7, 3 and 5 down in that
// order, lifting 7 hands over to 3 at 600, and lifting 3 hands over to 5 at 360. A finger that
// lifts loses its place: 0 comes back at 200, but 1 goes on steering at 600.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Fingers,
    ::testing::Values(
        FingersCase{"OneFinger", {{'d', 0, 100}}, 100, true},
        FingersCase{"ASecondFingerDoesNotSteer", {{'d', 0, 100}, {'d', 1, 600}, {'m', 1, 500}}, 100, true},
        FingersCase{"LiftingTheSteeringFingerHandsOver", {{'d', 0, 100}, {'d', 1, 600}, {'u', 0}}, 600, true},
        FingersCase{"LiftingTheOtherKeepsTheSteering", {{'d', 0, 100}, {'d', 1, 600}, {'u', 1}}, 100, true},
        FingersCase{"TheNextOldestTakesOverNotTheNewest",
                    {{'d', 7, 100}, {'d', 3, 600}, {'d', 5, 360}, {'u', 7}}, 600, true},
        FingersCase{"AndThenTheOneAfterIt", {{'d', 7, 100}, {'d', 3, 600}, {'d', 5, 360}, {'u', 7}, {'u', 3}}, 360, true},
        FingersCase{"AFingerBackDownIsTheNewest", {{'d', 0, 100}, {'d', 1, 600}, {'u', 0}, {'d', 0, 200}}, 600, true},
        FingersCase{"TheNewSteeringFingerIsFollowed", {{'d', 0, 100}, {'d', 1, 600}, {'u', 0}, {'m', 1, 300}}, 300, true},
        FingersCase{"AllLiftedStopsFiringWhereTheGunStood", {{'d', 0, 100}, {'d', 1, 600}, {'u', 0}, {'u', 1}}, 600, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KillerTest, AHandOverGlidesToTheNextFingerAndFiringGoesOnUnbroken) {
    load();
    // Set by hand after loading, so the frame counts below do not depend on the default.
    game.object("Killer").get<MoveKiller>()->timeHandOver = 0.1f;
    game.engine().touchDown({100, 1000}, 0);
    game.engine().touchDown({600, 1000}, 1);
    game.run(1.0);
    const float from = game.engine().screenToWorld({100, 1000}).x;
    const float to = game.engine().screenToWorld({600, 1000}).x;
    // Half a second of shots before the lift. The later ones are added to the same list with no
    // frame left out between them, so the gaps checked at the end run across the hand-over.
    std::vector<double> times = shotTimes(30);
    game.engine().touchUp(0);
    std::vector<float> xs;
    for (int f = 0; f < 9; ++f) {
        const std::vector<double> t = shotTimes(1);
        times.insert(times.end(), t.begin(), t.end());
        xs.push_back(game.object("Killer").position().x);
    }
    // Under 0.1 s at 60 frames a second the gun is on its way, every frame closer.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_GT(xs[i], from + 0.01f) << i;
        EXPECT_LT(xs[i], to - 0.01f) << i;
        if (i > 0) {
            EXPECT_GT(xs[i], xs[i - 1]) << i;
        }
    }
    EXPECT_FLOAT_EQ(xs.back(), to);
    // A shot every ten steps across the lift, as if nothing had happened.
    const std::vector<double> after = shotTimes(60);
    times.insert(times.end(), after.begin(), after.end());
    ASSERT_GE(times.size(), 6u);
    // The tolerance allows one step or one frame of shift around 0.2 s. A shot lost in the
    // hand-over would leave a gap of about 0.4 s.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.2, 0.021) << i;
}

class StoredRecharge : public KillerTest {
protected:
    // The type says Float, so the value is in the last place and the integer before it is left at
    // 0.
    StoredRecharge() : KillerTest({{"SaveRechargeBullet", StoredValue{StoredType::Float, 0, 0.45f}}}) {}
};

TEST_F(KillerTest, WithoutAStoredRechargeTheDefaultApplies) {
    load();
    EXPECT_FLOAT_EQ(SpawnBullets::timeRechargeBullet, 0.2f);
}

TEST_F(StoredRecharge, TheStoredRechargeApplies) {
    // The scene's own default is still 0.2 here, so reading 0.45 shows that the stored value wins.
    load();
    EXPECT_FLOAT_EQ(SpawnBullets::timeRechargeBullet, 0.45f);
}

TEST_F(KillerTest, ABulletFliesUpAndIsGonePastItsDistance) {
    load();
    // Held by its handle, as the bullet is expected to vanish: get() then gives null where a kept
    // reference would dangle.
    const Handle b = game.instantiate("@Bullet", {0, 0, 0}).handle();
    game.run(0.3);
    ASSERT_NE(game.scene().get(b), nullptr);
    // Speed 10 for 0.3 s is 3 units. The tolerance of 0.25 is a little more than the 0.2 units
    // flown in one step.
    EXPECT_NEAR(game.scene().get(b)->position().y, 3.0f, 0.25f);
    // 0.55 s in all would take it to 5.5, past its distance of 5.
    game.run(0.25);
    EXPECT_EQ(game.scene().get(b), nullptr);
}

struct ImpactCase {
    const char* obstacle;
    bool stops;
};

class BulletImpact : public KillerTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(BulletImpact, EnemiesAndTheClinerStopABulletOthersLetItFly) {
    load();
    // The obstacle is 1 unit up the bullet's path, so they meet in the first 0.1 s.
    game.instantiate(std::string("@") + GetParam().obstacle, {0, 1, 0});
    const Handle b = game.instantiate("@Bullet", {0, 0, 0}).handle();
    // In 0.2 s a free bullet flies only 2 units of its 5, so if it is gone, the obstacle stopped
    // it.
    game.run(0.2);
    EXPECT_EQ(game.scene().get(b) == nullptr, GetParam().stops);
}

INSTANTIATE_TEST_SUITE_P(Tags, BulletImpact,
                         ::testing::Values(ImpactCase{"FirstZombie", true}, ImpactCase{"BossThird", true},
                                           ImpactCase{"Cliner", true}, ImpactCase{"Barrier", false},
                                           ImpactCase{"Home", false}),
                         [](const auto& test) { return std::string(test.param.obstacle); });

TEST_F(KillerTest, StoppedFiringEndsShotsUntilStartedAgain) {
    load();
    game.call("Spawner", "SpawnBullets", "StopSpawnBullet");
    game.engine().touchDown({360, 1000});
    game.run(1.0);
    EXPECT_EQ(shots(), 0);
    // The finger has stayed down all along, so firing starts again without a new touch.
    game.call("Spawner", "SpawnBullets", "StartSpanBullet");
    game.frames(2);
    EXPECT_EQ(shots(), 1);
}

TEST_F(KillerTest, KillerOutHidesTheGunAndItNoLongerSteers) {
    load();
    game.call("GameManagerKiller", "KillerOutSideCavera", "KillerOut");
    // The hidden gun cannot be found by name, and its place can be read again only after KillerIn.
    EXPECT_EQ(game.scene().find("Killer"), nullptr);
    game.engine().touchDown({540, 1000});
    game.frames(2);
    game.call("GameManagerKiller", "KillerOutSideCavera", "KillerIn");
    ASSERT_NE(game.scene().find("Killer"), nullptr);
    // Read before any frame has run since the gun came back, so it shows that the touch did not
    // move it while it was hidden.
    EXPECT_FLOAT_EQ(game.object("Killer").position().x, 0.0f);
    // The finger is still down, and one frame is enough for the gun to go to it.
    game.frames(1);
    EXPECT_GT(game.object("Killer").position().x, 1.0f);
}

}  // namespace
}  // namespace hg::game
