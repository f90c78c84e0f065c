/*
 * Checks how the two walking zombies take damage, bite at barriers, die, pay out and keep their
 * health between launches. Each test drops zombies and weapons onto one another in a small field
 * built from JSON, runs a few frames, and reads the result from the zombie's fields, the sounds
 * played, the tagged objects in the scene and the store. The weapon damages are static values
 * shared by all tests, so the fixture sets them again before each one, and a test that needs
 * another damage changes it before the contact. Templates have speed 0, so a zombie stays where it
 * was put unless the test gives it a speed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/score_in_game.hpp"
#include "game/enemies/walker_zombies.hpp"
#include "game/progress/damage_values.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// A field with everything a zombie talks to, and weapons as templates named after
// their tags: solid ones are moved bodies like the gun's bullets, area weapons triggers.
constexpr const char* kField = R"({
  "objects": [
    {"name": "APeffectDamageZombie", "behaviours": {"PlayEffectDamageZombie": {
        "AudioSoureceMy": "HitSource", "APDeathEffect": "DeathSource",
        "ZombieHitEffect": ["hit"], "ZombieDestroyEffect": ["death"]}},
     "children": [{"name": "HitSource", "audio": {}}, {"name": "DeathSource", "audio": {}}]},
    {"name": "SpawnPoint", "position": [0, 20, 0]},
    {"name": "Spawner", "behaviours": {
        "SpawnCoin": {"CoinOne": "@Coin"},
        "SpawnFirstZombie": {"enabled": false, "SpawnZombiePisition": "SpawnPoint", "FirstZombie": "@FirstZombie",
                             "countZombie": 2}}},
    {"name": "GameManagerScore", "behaviours": {"ScoreInGame": {"devideScoreForUp": 1,
        "coefFirstZombie": 10, "coefArmoredThirdZombie": 30}}},
    {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {}}}
  ],
  "templates": [
    {"name": "FirstZombie", "tag": "FirstZombie", "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3},
     "animator": {}, "behaviours": {"FirstZombie": {"speed": 0, "defolthealthFirstZpmbie": 100,
        "healthFirstZpmbie1": 110, "healthFirstZpmbie2": 120, "healthFirstZpmbie3": 130, "healthFirstZpmbie4": 140,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "timeAnimatedDeath": 0.5, "SpotBloodObj": "@Blood"}}},
    {"name": "ArmoredThirdZombie", "tag": "ArmoredThirdZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3},
     "animator": {}, "behaviours": {"ArmoredThirdZombie": {"speed": 0, "defolthealthArmoredThirdZombie": 100,
        "healthArmoredThirdZombie1": 210, "healthArmoredThirdZombie2": 220, "healthArmoredThirdZombie3": 230,
        "healthArmoredThirdZombie4": 240,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "timeAnimatedDeath": 0.5, "SpotBloodObj": "@Blood"}}},
    {"name": "Blood", "tag": "Blood"},
    {"name": "Coin", "tag": "Coin"},
    {"name": "Bullet", "tag": "Bullet", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Cliner", "tag": "Cliner", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Tower", "tag": "Tower", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Missile", "tag": "Missile", "body": {"kind": "moved", "shape": "circle", "radius": 0.1, "trigger": true}},
    {"name": "LastChance", "tag": "LastChance",
     "body": {"kind": "moved", "shape": "circle", "radius": 0.1, "trigger": true}},
    {"name": "Poison", "tag": "Poison", "body": {"kind": "moved", "shape": "circle", "radius": 1, "trigger": true}},
    {"name": "Barrier", "tag": "Barrier", "body": {"kind": "static", "shape": "box", "size": [4, 0.5]}},
    {"name": "Home", "tag": "Home", "body": {"kind": "static", "shape": "box", "size": [4, 0.5]}}
  ]
})";

// Distinct weapon damages, so a damage taken from the wrong weapon shows.
constexpr int kBullet = 7, kCliner = 11, kTower = 13, kMissile = 17, kLastChance = 19, kPoison = 5, kBarrier = 23;

// Loads the field for each test and gives access to zombies by handle. The game member is built
// before the constructor body runs, so the static damages and lane limits are set after that but
// before any object of the field exists.
class WalkerTest : public ::testing::Test {
protected:
    WalkerTest() {
        DamageBullet::damageBullet = kBullet;
        DamageCliner::damsgeCliner = kCliner;
        DamageTower::damsgeTower = kTower;
        DamageMissile::damsgeMissile = kMissile;
        DamageLastChance::damageLastChance = kLastChance;
        DamagePoison::damsgePoison = kPoison;
        DamageBarrier::damsgeBarrier = kBarrier;
        RangeSpawnEnemy::minX = -2.0f;
        RangeSpawnEnemy::maxX = 2.0f;
        game.loadText(kField);
        game.frames(1);
    }

    // Returns a handle, not a reference, because many tests go on looking at a zombie after it may
    // have been removed.
    Handle spawn(const char* tpl, Vec3 at = {}) { return game.instantiate(tpl, at).handle(); }
    // Null once the object has left the scene, which is how the tests tell that a zombie is gone.
    GameObject* live(Handle h) { return game.scene().get(h); }
    // Dereferences without a check, so it is only for a FirstZombie that is still in the scene.
    FirstZombie& zombie(Handle h) { return *live(h)->get<FirstZombie>(); }
    // Reaches either walker class through their common base. The cast is unchecked and takes the
    // first behaviour, which holds because each zombie template has exactly one.
    EnemyProtocol& enemy(Handle h) { return static_cast<EnemyProtocol&>(*live(h)->behaviours().front()); }
    int sounds(const std::string& clip) {
        return static_cast<int>(game.audio().timesPlayed(clip));
    }
    // Reads the stored count, not a counter in the scene; the tests expect 0 while no kill has
    // been booked.
    float kills() { return game.store().getFloat("SaveCountKillsWholGame"); }

    test::TestGame game;
};

struct TagCase {
    const char* weapon;
    int damage;  // what one contact takes
};

class DamageByTag : public WalkerTest, public ::testing::WithParamInterface<TagCase> {};

// The weapon is spawned at the same point as the zombie, so they touch at the first physics step.
// Four frames are about 0.07 s, too short for a second poison tick (0.5 s) or a first barrier bite
// (0.2 s), so a bullet leaves exactly 100 - 7 = 93.
TEST_P(DamageByTag, OneContactTakesItsWeaponsDamageWithASoundAndABloodSpot) {
    const TagCase c = GetParam();
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    spawn((std::string("@") + c.weapon).c_str());
    game.frames(4);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 100.0f - static_cast<float>(c.damage));
    // Home and Barrier have damage 0 here: touching them must bring neither sound nor blood.
    const int hits = c.damage > 0 ? 1 : 0;
    EXPECT_EQ(sounds("hit"), hits);
    EXPECT_EQ(game.scene().countTag("Blood"), static_cast<std::size_t>(hits));
}

INSTANTIATE_TEST_SUITE_P(Weapons, DamageByTag,
                         ::testing::Values(TagCase{"Bullet", kBullet}, TagCase{"Cliner", kCliner},
                                           TagCase{"Tower", kTower}, TagCase{"Missile", kMissile},
                                           TagCase{"LastChance", kLastChance}, TagCase{"Poison", kPoison},
                                           TagCase{"Home", 0}, TagCase{"Barrier", 0}),
                         [](const auto& test) { return std::string(test.param.weapon); });

TEST_F(WalkerTest, PoisonTicksAtOnceThenEveryDelayAndStopsOutside) {
    // One point a tick keeps the zombie alive throughout and makes each drop in health one tick.
    DamagePoison::damsgePoison = 1;
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    const Handle pool = spawn("@Poison");
    std::vector<int> tickFrames;
    float last = 100.0f;
    // The 120 frames are two seconds. With 31 frames between ticks they fall near frames 0, 31, 62
    // and 93, and the fifth, near 124, is outside the window.
    for (int f = 0; f < 120; ++f) {
        game.frames(1);
        if (zombie(z).health[0] < last) tickFrames.push_back(f);
        last = zombie(z).health[0];
    }
    // The first tick on the first frame inside (the pool's first physics step), then every 0.5 s plus a frame.
    ASSERT_EQ(tickFrames.size(), 4u);
    EXPECT_LE(tickFrames[0], 1);
    for (std::size_t i = 1; i < tickFrames.size(); ++i) {
        EXPECT_GE(tickFrames[i] - tickFrames[i - 1], 30);
        EXPECT_LE(tickFrames[i] - tickFrames[i - 1], 32);
    }
    live(pool)->remove();
    // Two seconds is four delays, long enough for a countdown that outlived the pool to show.
    game.run(2.0);
    EXPECT_FALSE(zombie(z).boolPoison);
    EXPECT_FLOAT_EQ(zombie(z).health[0], last);
}

// The ways a zombie can become poisoned: by touching a pool, by a write to the live zombie's
// field, or by a value already in the template it is copied from.
enum class Poisoning { Pool, FieldWritten, TemplateValue };

class PoisonedBy : public WalkerTest, public ::testing::WithParamInterface<Poisoning> {};

// However the zombie came to be poisoned, the countdown ticks from its first frame inside
// and every delay after; cured, it ticks no more.
TEST_P(PoisonedBy, TicksEveryDelayUntilCured) {
    DamagePoison::damsgePoison = 1;
    if (GetParam() == Poisoning::TemplateValue)
        game.scene().findTemplate("FirstZombie")->get<FirstZombie>()->boolPoison = true;
    // Spawned after the template was changed, so in the TemplateValue case the copy starts out
    // poisoned.
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    if (GetParam() == Poisoning::Pool) spawn("@Poison");
    if (GetParam() == Poisoning::FieldWritten) {
        zombie(z).boolPoison = true;
        // The field was changed from outside the class, so the notification has to follow the
        // write, as it does again at the cure below.
        zombie(z).onFieldWritten();
    }
    // In the TemplateValue case the zombie has already had one frame poisoned, three in all, which
    // is still far short of a second tick.
    game.frames(2);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 99.0f) << "the first tick at once";
    // This makes 32 or 33 frames since the poisoning, just past one delay of 30 frames and well
    // before a third tick.
    game.frames(30);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 98.0f) << "the next a delay later";
    // In the Pool case the pool still lies on the zombie, so the cure has to hold although no
    // contact has ended.
    zombie(z).boolPoison = false;
    zombie(z).onFieldWritten();
    game.run(2.0);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 98.0f) << "none once cured";
}

// Gives each case a readable suffix. The switch has no default, so a compiler can warn when a new
// enumerator is left without a name.
std::string poisoningName(const ::testing::TestParamInfo<Poisoning>& test) {
    switch (test.param) {
        case Poisoning::Pool: return "Pool";
        case Poisoning::FieldWritten: return "FieldWritten";
        case Poisoning::TemplateValue: return "TemplateValue";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Poison, PoisonedBy,
                         ::testing::Values(Poisoning::Pool, Poisoning::FieldWritten, Poisoning::TemplateValue),
                         poisoningName);

// The look follows the poisoned state: on as the pool is entered, off once it is left.
TEST_F(WalkerTest, ThePoisonedLookIsOnOnlyWhileInsideAPool) {
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    // Looks the zombie up anew at each call and reads a flag that is not in the map as off, since
    // a zombie that was never poisoned may have no entry.
    auto looks = [&] {
        const auto& flags = live(z)->animator->flags;
        const auto it = flags.find("Poisoned");
        return it != flags.end() && it->second;
    };
    EXPECT_FALSE(looks());
    const Handle pool = spawn("@Poison");
    game.frames(2);
    EXPECT_TRUE(zombie(z).boolPoison);
    EXPECT_TRUE(looks());
    live(pool)->remove();
    game.frames(2);
    EXPECT_FALSE(zombie(z).boolPoison);
    EXPECT_FALSE(looks());
}

// An obstacle to press against and what is expected of the zombie's barrier timer there.
struct BarrierCase {
    const char* name;
    const char* obstacle;
    int barrierDamage;
    bool bites;  // the accumulator empties at each bite
};

class BarrierTimer : public WalkerTest, public ::testing::WithParamInterface<BarrierCase> {};

// The zombie starts touching the top of the obstacle and walks down into it for 60 frames, one
// second. Filling takes 10 steps and the bite one more, so a bite comes about every 0.22 s.
TEST_P(BarrierTimer, BitesEveryDelayWhilePressedAgainstTheBarrierOnly) {
    const BarrierCase c = GetParam();
    DamageBarrier::damsgeBarrier = c.barrierDamage;
    spawn((std::string("@") + c.obstacle).c_str(), {0, 0, 0});
    const Handle z = spawn("@FirstZombie", {0, 0.5f, 0});
    zombie(z).speed = -2.0f;
    int resets = 0;
    float acc = 0.0f;
    for (int f = 0; f < 60; ++f) {
        game.frames(1);
        // A bite leaves no other mark when the barrier's damage is 0, so it is recognised by the
        // accumulator being lower than a frame earlier.
        if (zombie(z)._attackDelayBarrier < acc) ++resets;
        acc = zombie(z)._attackDelayBarrier;
    }
    // 0.2 s to fill at 0.02 s a step, plus the biting step: about four bites in a second.
    if (c.bites) {
        EXPECT_GE(resets, 3);
        EXPECT_LE(resets, 5);
    } else {
        // Against the home the timer fills past its delay and stays full, because nothing there
        // empties it.
        EXPECT_EQ(resets, 0);
        EXPECT_GE(acc, zombie(z).AttackDelayBarrier);
    }
    // A bite at a barrier of no damage still empties the timer but counts as no hit. With damage
    // 5, four bites leave a health of 80 and four hit sounds.
    const int hits = c.bites && c.barrierDamage > 0 ? resets : 0;
    EXPECT_FLOAT_EQ(zombie(z).health[0], 100.0f - static_cast<float>(hits * c.barrierDamage));
    EXPECT_EQ(sounds("hit"), hits);
}

// The home case keeps a barrier damage of 5, so an unchanged health shows that it was not applied,
// not that it was zero.
INSTANTIATE_TEST_SUITE_P(Obstacles, BarrierTimer,
                         ::testing::Values(BarrierCase{"Barrier", "Barrier", 5, true},
                                           BarrierCase{"BarrierOfNoDamage", "Barrier", 0, true},
                                           BarrierCase{"HomeFillsButNeverBites", "Home", 5, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WalkerTest, AFullAccumulatorBitesAtTheFirstBarrierContact) {
    spawn("@Home", {0, 0, 0});
    const Handle z = spawn("@FirstZombie", {0, 0.5f, 0});
    zombie(z).speed = -2.0f;
    // Half a second against the home is more than twice the 0.2 s delay, so the timer is full
    // before any barrier exists.
    game.run(0.5);
    ASSERT_GE(zombie(z)._attackDelayBarrier, zombie(z).AttackDelayBarrier);
    // Placed just below the zombie's centre, so that it touches the barrier while the home still
    // holds it up.
    spawn("@Barrier", live(z)->position() + Vec3{0, -0.3f, 0});
    // Four frames are too few to fill the timer from empty, so the single bite, 100 - 23 = 77, can
    // only come from the time gathered at the home.
    game.frames(4);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 100.0f - kBarrier);
}

struct KillCase {
    const char* name;
    int health;
    int damage;
    bool dies;
};

class HitAtHealth : public WalkerTest, public ::testing::WithParamInterface<KillCase> {};

// Death has two stages. At the hit the zombie stops, its body becomes a trigger and a coin drops;
// the removal comes after the 0.5 s death animation, so the object must still be there after four
// frames and gone after another 0.6 s.
TEST_P(HitAtHealth, KillsAtZeroOrBelow) {
    const KillCase c = GetParam();
    DamageBullet::damageBullet = c.damage;
    const Handle z = spawn("@FirstZombie", {1.0f, 2.0f, 0});
    game.frames(1);
    // The zombie has its starting health by now, so the case's own value goes in after that first
    // frame.
    zombie(z).health[0] = static_cast<float>(c.health);
    spawn("@Bullet", {1.0f, 2.0f, 0});
    game.frames(4);
    ASSERT_NE(live(z), nullptr);
    EXPECT_EQ(zombie(z).boolStopMove, c.dies);
    EXPECT_EQ(live(z)->body->trigger, c.dies);
    EXPECT_EQ(game.scene().countTag("Coin"), c.dies ? 1u : 0u);
    game.run(0.6);
    EXPECT_EQ(live(z) == nullptr, c.dies);
    EXPECT_FLOAT_EQ(kills(), c.dies ? 1.0f : 0.0f);
    EXPECT_EQ(sounds("death"), c.dies ? 1 : 0);
}

// The three cases surround the limit: 10 - 9 leaves 1 and the zombie lives, 10 - 10 gives 0 and 10
// - 11 gives -1, and both of those kill.
INSTANTIATE_TEST_SUITE_P(Healths, HitAtHealth,
                         ::testing::Values(KillCase{"LeftAbove", 10, 9, false}, KillCase{"ExactlyZero", 10, 10, true},
                                           KillCase{"Below", 10, 11, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WalkerTest, TheCoinFallsWhereTheZombieDied) {
    // Equal to the default health, so one bullet kills.
    DamageBullet::damageBullet = 100;
    spawn("@FirstZombie", {1.5f, 3.0f, 0});
    game.frames(1);
    spawn("@Bullet", {1.5f, 3.0f, 0});
    game.frames(4);
    const auto coins = game.scene().withTag("Coin");
    ASSERT_EQ(coins.size(), 1u);
    // The place is away from the origin, so a coin dropped at a default position would fail; the
    // tolerance allows for a slight push by the bullet.
    EXPECT_NEAR(coins[0]->position().x, 1.5f, 0.05f);
    EXPECT_NEAR(coins[0]->position().y, 3.0f, 0.05f);
}

struct LateDamageCase {
    const char* name;
    std::vector<const char*> atDeath;  // weapons on the zombie when it dies
};

class DamageDuringDeath : public WalkerTest, public ::testing::WithParamInterface<LateDamageCase> {};

// Further hits land while the zombie is already dying. They must neither book the kill again nor
// prolong the death.
TEST_P(DamageDuringDeath, TheKillIsReportedOnceAndTheZombieGoesAtTheFirstRoutinesEnd) {
    DamagePoison::damsgePoison = 1;
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    zombie(z).health[0] = 1.0f;
    // Shorter than the 0.5 s death, so the poison ticks several times while the zombie is dying.
    zombie(z).AttackDelayPoison = 0.1f;
    for (const char* w : GetParam().atDeath) spawn((std::string("@") + w).c_str());
    game.frames(4);
    ASSERT_TRUE(zombie(z).boolStopMove);
    // With the four frames before it this is about 0.47 s, just inside the death animation.
    game.run(0.4);
    ASSERT_NE(live(z), nullptr);
    // Now about 0.62 s have passed. Had a later poison tick started the half second afresh, the
    // zombie would still be here.
    game.run(0.15);
    EXPECT_EQ(live(z), nullptr);
    // Gives anything begun by the later hits time to finish, so a second report would be in the
    // store before it is read.
    game.run(1.0);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    // One basic kill is worth 10 in this field, so a kill booked twice would show as 20.
    EXPECT_EQ(game.store().getInt("SaveScoreInUp"), 10);
    // Every later hit still drops a coin: coins carry no value.
    EXPECT_GE(game.scene().countTag("Coin"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageDuringDeath,
                         ::testing::Values(LateDamageCase{"PoisonTicksOn", {"Poison"}},
                                           LateDamageCase{"TwoBulletsInOneStep", {"Bullet", "Bullet"}},
                                           LateDamageCase{"BulletThenMissileArea", {"Bullet", "Missile"}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WalkerTest, AnArmouredKillBooksItsOwnReward) {
    DamageBullet::damageBullet = 100;
    spawn("@ArmoredThirdZombie");
    game.frames(1);
    spawn("@Bullet");
    game.frames(4);
    game.run(0.6);
    // The field pays 30 for an armoured kill and 10 for a basic one, so a reward taken from the
    // wrong class shows.
    EXPECT_EQ(game.store().getInt("SaveScoreInUp"), 30);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
}

// A level change handler, the store key it writes, and the health that the field sets for that
// level.
struct LevelCase {
    const char* tpl;
    const char* cls;
    const char* handler;
    const char* key;
    float levelHealth;
};

class LevelHandlers : public WalkerTest, public ::testing::WithParamInterface<LevelCase> {};

// The handler is called on the template, with no zombie of the class in the scene, so the new
// health can reach later zombies only through the store.
TEST_P(LevelHandlers, StoreTheLevelsHealthForEveryLaterZombie) {
    const LevelCase c = GetParam();
    game.call(std::string("@") + c.tpl, c.cls, c.handler);
    EXPECT_FLOAT_EQ(game.store().getFloat(c.key), c.levelHealth);

    // A later launch: the stored health, not the default, is where new zombies start.
    test::TestGame later({{c.key, StoredValue{StoredType::Float, 0, c.levelHealth}}});
    later.loadText(kField);
    later.frames(1);
    GameObject& z = later.instantiate(std::string("@") + c.tpl, {});
    later.frames(1);
    // One point of damage shows that hits are taken from the stored health: 110 becomes 109, where
    // the default would give 99.
    DamageBullet::damageBullet = 1;
    later.instantiate("@Bullet", {});
    later.frames(4);
    const float expected = c.levelHealth - 1.0f;
    // Each case spawns one of the two classes, so just one of these lookups finds something.
    if (auto* f = z.get<FirstZombie>()) {
        EXPECT_FLOAT_EQ(f->health[0], expected);
    }
    if (auto* a = z.get<ArmoredThirdZombie>()) {
        EXPECT_FLOAT_EQ(a->health[0], expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelHandlers,
    ::testing::Values(
        LevelCase{"FirstZombie", "FirstZombie", "OnChangeHealthFirstZombie_1_", "SaveHealthFirstZombie", 110},
        LevelCase{"FirstZombie", "FirstZombie", "OnChangeHealthFirstZombie_4_", "SaveHealthFirstZombie", 140},
        LevelCase{"ArmoredThirdZombie", "ArmoredThirdZombie", "OnChangeHealthArmoredThirdZombie_2_",
                  "SaveHealthArmoredThirdZombie", 220},
        LevelCase{"ArmoredThirdZombie", "ArmoredThirdZombie", "OnChangeHealthArmoredThirdZombie_3_",
                  "SaveHealthArmoredThirdZombie", 230}),
    [](const auto& test) { return std::string(test.param.handler); });

TEST_F(WalkerTest, WithNothingStoredAZombieStartsAtItsDefault) {
    const Handle z = spawn("@FirstZombie");
    game.frames(1);
    EXPECT_FLOAT_EQ(zombie(z).health[0], 100.0f);
}

// A death, whether a boss event is holding back top-ups, and how many basic zombies the scene
// should then have.
struct ReplacementCase {
    const char* name;
    const char* tpl;
    bool bossEventHolds;
    std::size_t basicZombiesAfter;  // the dying one included
};

class Replacement : public WalkerTest, public ::testing::WithParamInterface<ReplacementCase> {};

// The field's spawner is disabled and so adds nothing by its own timer; a new zombie can only come
// from the death. The dying one still counts for its 0.5 s, so a basic kill gives 2, the same kill
// during a boss event gives 1, and an armoured kill gives 0.
TEST_P(Replacement, OnlyABasicZombieOutsideABossEventAsksForATopUp) {
    const ReplacementCase c = GetParam();
    ScriptGamingEvents::boolSpawnFirstZombieAditional = c.bossEventHolds;
    DamageBullet::damageBullet = 1000;
    spawn((std::string("@") + c.tpl).c_str());
    game.frames(1);
    spawn("@Bullet");
    game.frames(4);
    EXPECT_EQ(game.scene().countTag("FirstZombie"), c.basicZombiesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Replacement,
                         ::testing::Values(ReplacementCase{"Basic", "FirstZombie", false, 2},
                                           ReplacementCase{"BasicDuringBossEvent", "FirstZombie", true, 1},
                                           ReplacementCase{"Armoured", "ArmoredThirdZombie", false, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// The field's target is two basic zombies. The dying one keeps its tag until it is removed, so at
// the moment of death the count is still 2 and no replacement is due.
TEST_F(WalkerTest, ADeathAtTheTargetCountsTheDyingAndAddsNothing) {
    DamageBullet::damageBullet = 1000;
    spawn("@FirstZombie", {-1.5f, 0, 0});
    // Set well apart from the first, so the bullet touches only this one.
    spawn("@FirstZombie", {1.5f, 0, 0});
    game.frames(1);
    spawn("@Bullet", {1.5f, 0, 0});
    game.frames(4);
    EXPECT_EQ(game.scene().countTag("FirstZombie"), 2u);
    game.run(2.0);
    // One below the target until the next death asks again.
    EXPECT_EQ(game.scene().countTag("FirstZombie"), 1u);
}

TEST_F(WalkerTest, WalksStraightDownWhateverPushesItAndStopsWhenDying) {
    const Handle z = spawn("@FirstZombie");
    zombie(z).speed = -1.5f;
    game.frames(3);
    // A sideways push that the zombie has to cancel by setting its own velocity again.
    live(z)->setVelocity({3.0f, 0.0f});
    // Two frames, because a frame of 1/60 s is shorter than a physics step of 0.02 s and one alone
    // might contain no step.
    game.frames(2);
    EXPECT_FLOAT_EQ(live(z)->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(live(z)->velocity().y, -1.5f);
    DamageBullet::damageBullet = 1000;
    spawn("@Bullet", live(z)->position());
    game.frames(4);
    EXPECT_FLOAT_EQ(live(z)->velocity().y, 0.0f);
}

// The trigger names differ between the two classes, so each case spells out its own.
struct TriggerCase {
    const char* tpl;
    const char* attack;
    const char* walk;
    const char* death;
};

class AnimationTriggers : public WalkerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AnimationTriggers, AttackAtTheBarrierWalkOnAndKeepTheDeathAnimation) {
    const TriggerCase c = GetParam();
    const Handle barrier = spawn("@Barrier", {0, 0, 0});
    const Handle z = spawn((std::string("@") + c.tpl).c_str(), {0, 0.5f, 0});
    // Set through the common base, as the template may be either class.
    enemy(z).speed = -2.0f;
    game.frames(6);
    EXPECT_EQ(live(z)->animator->lastTrigger, c.attack);
    // Removing the barrier ends the contact, which must send the zombie back to its walking
    // animation.
    live(barrier)->remove();
    game.frames(2);
    EXPECT_EQ(live(z)->animator->lastTrigger, c.walk);

    // Dying against the barrier: turning into a trigger ends the solid contact, yet the dead stay dead.
    spawn("@Barrier", live(z)->position() + Vec3{0, -0.3f, 0});
    // The zombie is attacking again before it is shot, so its death ends a live contact just as
    // the removal above did, and a walk trigger fired then would replace the death trigger.
    game.frames(4);
    DamageBullet::damageBullet = 1000;
    spawn("@Bullet", live(z)->position());
    game.frames(6);
    EXPECT_EQ(live(z)->animator->lastTrigger, c.death);
}

INSTANTIATE_TEST_SUITE_P(Classes, AnimationTriggers,
                         ::testing::Values(TriggerCase{"FirstZombie", "StartTakeDamage", "StartMove", "StartDeath"},
                                           TriggerCase{"ArmoredThirdZombie", "AtackTrigger", "RunTrigger",
                                                       "DeathTrigger"}),
                         [](const auto& test) { return std::string(test.param.tpl); });

}  // namespace
}  // namespace hg::game
