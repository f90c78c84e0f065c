/*
 * Checks how the home loses health to bites and hits, and what its fall sets off. Most tests open
 * a small field and hand contact reports straight to HomeAttack, so exact health, handler calls
 * and their order can be compared. The rest play scene 1 and look at what the player would see:
 * the shake, the flash, the ruin and the crowd standing at it. Full health and the bar's value are
 * static members that a newly opened field sets again, so a test opens its field before it reads
 * them. A fall puts the health back to full, so it shows in the calls, not in a health of zero.
 */
#include "game/defences/home.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/defences/killer.hpp"
#include "game/defences/lost_run_field.hpp"
#include "support/test_game.hpp"
#include "platform/drawing/animation.hpp"
#include "platform/core/object.hpp"
#include "platform/core/parts.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::FieldSetup;

// Each enemy type bites for a different power of ten, so the health lost tells who bit.
const char* kDamages =
    R"("damageFirstZombie": 1, "damageFastSeconfZombie": 10, "damageBossFirst": 100,
       "damageArmoredThirdZombie": 1000, "damageBossSecond": 10000,
       "damageBulletShotFourthZombie": 3, "damageBulletBossThird": 30, "damageBombFivsZombie": 300,
       "damageBombBossFourth": 3000)";

// The field is opened by open() and not in a set-up step, so a test can choose the stored progress
// and the home's data, and can open a second field after the first.
class HomeTest : public test::LostRunTest {
protected:
    // A home with plenty of health and a bite every 0.09 s of contact: the timer is
    // full after the fifth report of 0.02 s and not after the fourth.
    void open(std::map<std::string, StoredValue> stored = {}, std::string home = {}) {
        FieldSetup s;
        // A caller's own text replaces the whole default, so it must add kDamages itself if
        // enemies are to hurt. The delay of 0.09 lies midway between four reports (0.08) and five
        // (0.10), which keeps float rounding from deciding when the timer is full.
        s.home = home.empty() ? std::string(R"("defoltHealth": 100000, "AttackDelay": 0.09, )") + kDamages : home;
        openField(s, std::move(stored));
        // Taken once the field is open, so the calls made while it was set up stay out of calls().
        callsBefore = game->trace({"call"}).size();
    }
    // Looked up by name at every call and not kept, so it finds the new home after a second
    // open().
    GameObject& homeObject() { return game->object("Home"); }
    HomeAttack& home() { return *homeObject().get<HomeAttack>(); }
    // Counted down from the full health. After a fall it reads 0 again, because the fall sets
    // _healthNow back to full.
    int lost() { return HomeAttack::health - home()._healthNow; }
    // With begin set this is the first touch, which is when projectiles hurt; without it the touch
    // goes on, which is what runs the bite timers.
    void report(const std::string& tag, bool begin = false) { reportContact(home(), tag, begin); }
    // The handler calls since the home stood.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        // The trace holds the calls from before the home stood as well, so the first callsBefore
        // entries are skipped.
        const std::vector<Json> all = game->trace({"call"});
        for (std::size_t i = callsBefore; i < all.size(); ++i)
            out.push_back(all[i]["class"].get<std::string>() + "." + all[i]["handler"].get<std::string>());
        return out;
    }

    std::size_t callsBefore = 0;
};

// ---- Set-up: the full health comes from stored progress, else from the scene ----

TEST_F(HomeTest, FullHealthIsTheStoredUpgradeOrTheSceneDefault) {
    // The first field has nothing stored and takes 100000 from the scene. The second has the same
    // scene default, but its stored 250 wins.
    open();
    EXPECT_EQ(HomeAttack::health, 100000);
    open({{"SaveHealthHomeUp", test::storedInt(250)}});
    EXPECT_EQ(HomeAttack::health, 250);
    EXPECT_EQ(home()._healthNow, 250);
    EXPECT_EQ(ProgresBarHealthHome::value, 250);
    EXPECT_TRUE(game->object("ProgressBarHealthHomeContaner").activeSelf());
}

TEST_F(HomeTest, BarShowsTheHealthLeftAsAFraction) {
    open({{"SaveHealthHomeUp", test::storedInt(40)}});
    report("BulletBossThird", true);  // 30 of 40
    // The bar gets a frame to take up the new health before its fill is read: (40 - 30) / 40 =
    // 0.25.
    game->frames(1);
    EXPECT_FLOAT_EQ(game->object("HomeBar").ui->fillAmount, 0.25f);
}

// ---- Bites: one timer per enemy type, advanced by every continuing report ----

struct BiteCase {
    const char* name;
    std::vector<const char*> reports;  // continuing-contact reports, in order
    int lost;
};

// The damages differ by powers of ten, so a sum can be read digit by digit. In
// TwoTypesBiteIndependently five reports fill both timers, the sixth is FastSecondZombie's and
// costs 10, the seventh is FirstZombie's and costs 1: 11 in all.
const BiteCase kBiteCases[] = {
    // Five reports fill the timer; the sixth bites, and the biting report does not advance it.
    {"FiveReportsOnlyFillTheTimer", std::vector<const char*>(5, "FirstZombie"), 0},
    {"LoneZombieBites", std::vector<const char*>(6, "FirstZombie"), 1},
    {"SecondBiteAfterFiveMoreReports", std::vector<const char*>(11, "FirstZombie"), 1},
    {"SecondBite", std::vector<const char*>(12, "FirstZombie"), 2},
    // Anything touching advances the timers; only the timer's own type bites.
    {"OtherObjectsAdvanceButNeverBite", std::vector<const char*>(20, "Untagged"), 0},
    {"FullTimerBitesAtTheFirstReportOfItsType",
     {"Untagged", "Untagged", "Untagged", "Untagged", "Untagged", "ArmoredThirdZombie"}, 1000},
    // Two types: both timers run on every report, each bites on a report of its own type.
    {"TwoTypesBiteIndependently",
     {"FirstZombie", "FastSecondZombie", "FirstZombie", "FastSecondZombie", "FirstZombie", "FastSecondZombie",
      "FirstZombie"},
     11},
    {"EveryTypeHasItsTimer",
     {"Untagged", "Untagged", "Untagged", "Untagged", "Untagged", "FirstZombie", "FastSecondZombie", "BossFirst",
      "ArmoredThirdZombie", "BossSecond"},
     11111},
    // Bullets and bombs are hits, not bites.
    {"ProjectilesDoNotBite", std::vector<const char*>(12, "BulletShotFourthZombie"), 0},
};

// HomeTest already brings the test base class, so the parameter comes through WithParamInterface;
// TestWithParam would bring that base in a second time.
class HomeBites : public HomeTest, public ::testing::WithParamInterface<BiteCase> {};

// The reports here are all continuing ones, so a projectile's tag costs nothing even after twelve
// of them.
TEST_P(HomeBites, LoseHealthOnTheTimersOfTheirTypes) {
    open();
    for (const char* tag : GetParam().reports) report(tag);
    EXPECT_EQ(lost(), GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(Reports, HomeBites, ::testing::ValuesIn(kBiteCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HomeTest, TwoZombiesOfOneTypeShareOneTimerAndBiteTwiceAsOften) {
    // The shared timer bites at the sixth report, in step 3, and at the twelfth, in step 6. One
    // zombie alone would have bitten once in these six steps.
    open();
    // Two touching zombies give two reports per physics step: 12 reports are 6 steps.
    for (int step = 0; step < 6; ++step) {
        report("FirstZombie");
        report("FirstZombie");
    }
    EXPECT_EQ(lost(), 2);
}

TEST_F(HomeTest, ZombiePressedAgainstTheHomeBitesAfterAttackDelayOfContact) {
    open({}, std::string(R"("defoltHealth": 1000, "AttackDelay": 0.5, )") + kDamages);
    Scene& scene = game->engine().scene();
    // The home stands at y -5. The zombie starts just above it and is sent down, so the contact
    // reports come from the physics here and not from report().
    GameObject* zombie = scene.instantiate(TemplateRef{scene.findTemplate("FirstZombie")->handle()}, {0.0f, -4.2f, 0.0f});
    zombie->setVelocity({0.0f, -1.0f});
    game->frames(24);  // 0.4 s of contact
    EXPECT_EQ(lost(), 0);
    // 42 frames in all lie between one delay of 0.5 s and two, so exactly one bite is due.
    game->frames(18);  // 0.7 s
    EXPECT_EQ(lost(), 1);
}

// ---- Hits: once, when the contact begins ----

struct HitCase {
    const char* tag;
    int damage;
};

class HomeHits : public HomeTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HomeHits, DealTheirDamageOnceAtTheFirstContact) {
    open();
    report(GetParam().tag, true);
    // Twelve continuing reports would give a biting type two bites, so an unchanged loss shows
    // that a projectile's lasting contact costs nothing more.
    for (int i = 0; i < 12; ++i) report(GetParam().tag);
    EXPECT_EQ(lost(), GetParam().damage);
}

// The tag doubles as the test's name, which must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tags, HomeHits,
                         ::testing::Values(HitCase{"BulletShotFourthZombie", 3}, HitCase{"BulletBossThird", 30},
                                           HitCase{"BombFivsZombie", 300}, HitCase{"BombBossFourth", 3000}),
                         [](const auto& test) { return std::string(test.param.tag); });

// ---- The fall ----

const std::vector<std::string> kFall = {
    "ApCrashHome.ApCrashHomeEvent",           "TestShakeCamera.ActiveButtonShakeCamera",
    "OpenCloseWasted.OnDestroyHomeEvent",
    "ProgresBarHealthHome.OnHideBarHealthHome", "ScoreInWasted.ShowScoreInEasted",
    "SpawnBullets.StopSpawnBullet",           "KillerOutSideCavera.KillerOut",
};

TEST_F(HomeTest, HitToExactlyZeroSoundsThenRunsTheFallInOrderOnce) {
    open({{"SaveHealthHomeUp", test::storedInt(300)}});
    // The handle is taken while the gun is still active. The fall hides it, and a search by name
    // passes over hidden objects.
    const Handle killer = game->object("Killer").handle();
    report("BombFivsZombie", true);  // exactly 0
    report("BombFivsZombie", true);  // the same frame: the home has fallen already

    // The whole list is compared, so it also shows that the second bomb added neither a second
    // sound nor a second fall.
    std::vector<std::string> expected = {"ApBarrier_HomeEffect.ApBarrier_HomeEffectEvent"};
    expected.insert(expected.end(), kFall.begin(), kFall.end());
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(home()._healthNow, 300);
    EXPECT_EQ(ProgresBarHealthHome::value, 300);
    EXPECT_FALSE(game->engine().scene().get(killer)->activeSelf());
    EXPECT_TRUE(game->object("Spawner").get<SpawnBullets>()->boolKiller);
    EXPECT_EQ(game->engine().scene().find("ProgressBarHealthHomeContaner"), nullptr);

    // Until this frame the fallen home can still be looked up, which is why its health could be
    // read above. It leaves the scene during the frame.
    game->frames(1);
    EXPECT_EQ(game->engine().scene().find("Home"), nullptr);
    EXPECT_EQ(game->engine().scene().countTag("Home"), 0u);
}

TEST_F(HomeTest, BiteThatLeavesHealthAboveZeroOnlySounds) {
    // One point more than the bomb's 300, the smallest health that survives it.
    open({{"SaveHealthHomeUp", test::storedInt(301)}});
    report("BombFivsZombie", true);
    EXPECT_EQ(calls(), std::vector<std::string>{"ApBarrier_HomeEffect.ApBarrier_HomeEffectEvent"});
    EXPECT_EQ(home()._healthNow, 1);
}

TEST_F(HomeTest, FallOfTheFourthBossBombSkipsTheHitSoundAndTheHealth) {
    open();
    // The fall is called directly with no contact before it, so the list must begin with the crash
    // and not with the hit sound.
    game->engine().dispatch([&] { home().DeathHomeBeforeBossFour(); });
    EXPECT_EQ(calls(), kFall);
    EXPECT_EQ(home()._healthNow, HomeAttack::health);
}

TEST_F(HomeTest, SpawnerPlacesTheHomeAtItsPointAndShowsTheBar) {
    open();
    EXPECT_EQ(homeObject().position(), (Vec3{0.0f, -5.0f, 0.0f}));
    EXPECT_EQ(game->engine().scene().countTag("Home"), 1u);
    const std::vector<Json> fired = game->trace({"fire"});
    // Stops the test here if nothing fired, since front() of an empty vector is undefined.
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front()["event"], "ShowBarHealthHomeEvent");
}

// ---- The fall as the game's own scene plays it ----

class HomeDrama : public ::testing::Test {
protected:
    // The game scene, started, its home standing.
    void SetUp() override {
        game.loadScene(1);
        game.frames(2);
        game.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
        game.frames(1);
    }
    GameObject& homeObject() { return game.object("Home"); }
    HomeAttack& home() { return *homeObject().get<HomeAttack>(); }
    void report(const std::string& tag, bool begin) {
        // No enemy is placed: the contact is made of the home object and the tag, and goes to the
        // begin or the continue handler.
        const Contact c{homeObject(), tag};
        game.engine().dispatch([&] { begin ? home().onContactBegin(c) : home().onContactContinue(c); });
    }
    // The home's pose `after` seconds of game time from now, as the renderer would take it.
    Pose homePose(double after) {
        const GameObject& h = homeObject();
        Look l;
        Pose p;
        // The animation is worked out for a later moment without running the game, so a test can
        // look 0.6 s ahead while nothing else changes.
        animate(*h.animator, Clock::Game, game.engine().gameTime() + after, h.sprite->size, l, p);
        return p;
    }
    // Calls in the order they were made, by class and handler.
    std::ptrdiff_t callIndex(const std::string& what) {
        // Finds the first such call since the game was created, or -1 if there was none.
        const std::vector<Json> calls = game.trace({"call"});
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i]["class"].get<std::string>() + "." + calls[i]["handler"].get<std::string>() == what)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    test::TestGame game;
};

struct DamageCase {
    const char* name;
    const char* tag;
    bool begin;    // a hit as the contact begins, else a bite on a continuing contact
    int reports;   // enough for one bite or hit
};

class HomeDamageShows : public HomeDrama, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(HomeDamageShows, AShakeAndAFlashOfTheHome) {
    // The pose at rest is checked first, so the offset and flash seen later must come from the
    // damage.
    const Pose before = homePose(0.05);
    EXPECT_EQ(before.offset.x, 0.0f);
    EXPECT_EQ(before.flash, 0.0f);
    const int health = home()._healthNow;
    for (int i = 0; i < GetParam().reports; ++i) report(GetParam().tag, GetParam().begin);
    ASSERT_LT(home()._healthNow, health) << "no damage taken";
    // The home has to survive, as the checks below still look it up and read its animation.
    ASSERT_GT(home()._healthNow, 0);
    EXPECT_EQ(homeObject().animator->lastTrigger, "Bitten");
    const Pose hit = homePose(0.02);
    EXPECT_GT(std::abs(hit.offset.x), 0.02f);
    EXPECT_GT(hit.flash, 0.5f);
    const Pose later = homePose(0.6);
    EXPECT_EQ(later.offset.x, 0.0f);
    EXPECT_EQ(later.flash, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HomeDamageShows,
                         ::testing::Values(DamageCase{"Bite", "FirstZombie", false, 60},
                                           DamageCase{"Hit", "BulletShotFourthZombie", true, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(HomeDrama, TheFallLeavesARuinThatCollapsesShakesTheCameraAndClearsAway) {
    const Vec3 at = homeObject().position();
    game.engine().dispatch([&] { home().DeathHomeBeforeBossFour(); });

    GameObject& ruin = game.object("HomeRuin");
    EXPECT_EQ(ruin.position(), at);
    EXPECT_GE(secondsShowing(*ruin.animator, Show::Break, Clock::Game, game.engine().gameTime()), 0.0f);
    EXPECT_EQ(game.object("Main Camera").animator->playing, "ShakeCamera");
    const std::ptrdiff_t crash = callIndex("ApCrashHome.ApCrashHomeEvent");
    const std::ptrdiff_t shake = callIndex("TestShakeCamera.ActiveButtonShakeCamera");
    // Without this a missing crash, -1, would let any shake pass the order check. A missing shake
    // fails that check by itself.
    ASSERT_GE(crash, 0);
    EXPECT_GT(shake, crash);

    game.frames(1);
    EXPECT_EQ(game.scene().countTag("Home"), 0u);
    // One frame and 3.9 s after the fall the ruin must still be there, and 0.2 s later it must be
    // gone: it lasts about 4 s.
    game.run(3.9);
    EXPECT_NE(game.scene().find("HomeRuin"), nullptr) << "gone before its fade ended";
    game.run(0.2);
    EXPECT_EQ(game.scene().find("HomeRuin"), nullptr);
}

class TheRuinHolds : public HomeDrama, public ::testing::WithParamInterface<const char*> {};

TEST_P(TheRuinHolds, TheCrowdAtTheDoorStandsAtTheRubbleWhileItStands) {
    const float top = homeObject().position().y + 0.5f;
    // It starts 1.5 above the door line and must come within 1.0 of it, so it has to walk at least
    // half a unit before the home falls.
    const Handle walker = game.instantiate(std::string("@") + GetParam(), {0.0f, top + 1.5f, 0.0f}).handle();
    game.run(3.0);
    const float atDoor = game.scene().get(walker)->position().y;
    ASSERT_LT(atDoor, top + 1.0f) << "it walked up to the door";
    game.engine().dispatch([&] { home().DeathHomeBeforeBossFour(); });
    // Three seconds stay within the ruin's life of about four, so the rubble stands at every
    // check.
    for (int i = 0; i < 3; ++i) {
        game.run(1.0);
        EXPECT_NEAR(game.scene().get(walker)->position().y, atDoor, 0.05f) << "after " << i + 1 << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Walkers, TheRuinHolds, ::testing::Values("FirstZombie", "ArmoredThirdZombie", "BossSecond"));

}  // namespace
}  // namespace hg::game
