/*
 * Puts four kinds of boss on the enemy field and checks their entrance, death, health bar, level
 * health and fighting. Kind holds what differs between them, including pointers to the static
 * event flags, so shared behaviour runs as parameterised tests and special behaviour as single
 * ones. A test usually sets the flags, spawns a boss, lets time run, then reads flags, sounds,
 * coins, kills and banked score. Bosses are held by handle because they vanish during the tests.
 * The killed flag reads false while a boss stands for its running event and turns true when that
 * boss's death is reported, which happens after the dying has played out.
 */
#include "game/enemies/bosses.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/enemy_field.hpp"
#include "game/flow/script_gaming_events.hpp"

namespace hg::game {
namespace {

// What tells the four apart in what a player sees and the director keeps.
struct Kind {
    const char* name;
    // Points at the director's static flag, so a test sets and reads the live flag through its
    // table row rather than a copy.
    bool* started;
    // True also when no event boss is standing, not only after a kill: an ordinary boss leaves it
    // true.
    bool* killed;
    const char* deathTrigger;
    const char* storedKey;
    const char* levelHandler;  // without the level and the closing underscore
    float levelHealth1;        // the field's level 1 health; levels 2 to 4 add 10 each
    // Banked once for a boss whose death is reported.
    int score;
};

const Kind kBossFirst{"BossFirst", &ScriptGamingEvents::boolStartEventFirstBoss, &ScriptGamingEvents::boolDeathBossFirst,
                      "StartDeathTrigger", "SaveHealthBossFirst", "OnChangeHealthBossFirst_", 410, 100};
const Kind kBossSecond{"BossSecond", &ScriptGamingEvents::boolStartEventSecondBoss,
                       &ScriptGamingEvents::boolDeathBossSecond, "DeathTrigger", "SaveHealthBossSecond",
                       "OnChangeHealthBossSecond_", 510, 150};
const Kind kBossThird{"BossThird", &ScriptGamingEvents::boolStartEventThirdBoss, &ScriptGamingEvents::boolDeathBossThird,
                      "DeathTrigger", "SaveHealthBossThird", "OnChangeHealthBossThird_", 610, 200};
const Kind kBombBossFourth{"BombBossFourth", &ScriptGamingEvents::boolStartEventFouthBoss,
                           &ScriptGamingEvents::boolDeathBombBossFour, "DeathTrigger", "SaveHealthBombBossFourth",
                           "OnChangeHealthBombBossFourth_", 710, 300};
const auto kKinds = ::testing::Values(kBossFirst, kBossSecond, kBossThird, kBombBossFourth);
std::string kindName(const ::testing::TestParamInfo<Kind>& i) { return i.param.name; }

class Bosses : public EnemyField {
protected:
    // The cast is not checked, so the handle must belong to one of the four bosses. The reference
    // is good only while that boss is alive.
    Boss& boss(Handle h) { return static_cast<Boss&>(enemy(h)); }
    // Searches by object name and gives null while there is no bar. It cannot tell two bars apart,
    // so it suits tests in which a single boss gets hit.
    GameObject* bar() { return game.scene().find("Bar"); }
    // A hit of the gun's bullet where the boss stands: 7 off its health.
    void shoot(Handle h) {
        spawn("Bullet", live(h)->position());
        game.frames(1);
    }
};

// ---- Set-up ----

struct SetUpCase {
    Kind kind;
    bool eventOn;
};

class BossSetUp : public Bosses, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(BossSetUp, EntersWithShakeAndRoarAndStandsForItsEventOnlyWhileTheEventIsOn) {
    // The event flag is set before the spawn, so it already has its value when the boss runs its
    // first frame.
    const SetUpCase c = GetParam();
    *c.kind.started = c.eventOn;
    const Handle b = spawn(c.kind.name, {0, 5, 0});
    game.frames(1);
    EXPECT_EQ(*c.kind.killed, !c.eventOn);
    EXPECT_EQ(*c.kind.started, c.eventOn);
    EXPECT_EQ(soundTimes("boss_start").size(), 1u);
    EXPECT_EQ(game.object("Main Camera").animator->playing, "Shake");
    // The full value that the bar divides by. It is taken at the entrance, while the bar itself
    // waits for the first hit.
    EXPECT_FLOAT_EQ(boss(b).healthForHealthBar, 100.0f);
    EXPECT_FALSE(boss(b).boolSpawnHealthBar);
    game.run(0.5);
    EXPECT_EQ(bar(), nullptr) << "a boss never hit has no bar";
}

// Each kind enters once with its event running and once without.
INSTANTIATE_TEST_SUITE_P(Kinds, BossSetUp,
                         ::testing::Values(SetUpCase{kBossFirst, true}, SetUpCase{kBossFirst, false},
                                           SetUpCase{kBossSecond, true}, SetUpCase{kBossSecond, false},
                                           SetUpCase{kBossThird, true}, SetUpCase{kBossThird, false},
                                           SetUpCase{kBombBossFourth, true}, SetUpCase{kBombBossFourth, false}),
                         [](const auto& i) { return std::string(i.param.kind.name) + (i.param.eventOn ? "InEvent" : "Ordinary"); });

// ---- Death ----

class BossDeath : public Bosses, public ::testing::WithParamInterface<Kind> {};

TEST_P(BossDeath, DropsTheBossCoinsDiesSlowlyThenClearsItsEventAndCountsOnce) {
    const Kind k = GetParam();
    *k.started = true;
    const Handle b = spawn(k.name, {0, 5, 0});
    game.frames(1);
    ASSERT_FALSE(*k.killed);
    // The kill has two stages. Coins, sound and the death animation come within two frames, while
    // the flags, the kill count and the score wait until the boss is removed.
    kill(b);
    game.frames(2);
    EXPECT_EQ(game.scene().countTag("Coin"), 3u) << "the boss batch, not one zombie coin";
    EXPECT_EQ(live(b)->animator->lastTrigger, k.deathTrigger);
    EXPECT_EQ(soundTimes("boss_death").size(), 1u);
    // Bosses play their own death sound, so the other enemies' "death" sound must stay silent.
    EXPECT_TRUE(soundTimes("death").empty());
    EXPECT_TRUE(live(b)->body->trigger);
    EXPECT_FALSE(*k.killed) << "alive until its death has played";
    EXPECT_FLOAT_EQ(kills(), 0.0f);
    game.run(1.0);
    EXPECT_EQ(live(b), nullptr);
    EXPECT_FALSE(*k.started);
    EXPECT_TRUE(*k.killed);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), k.score);
}

TEST_P(BossDeath, DamageDuringTheDeathWaitDropsMoreCoinsButReportsOnce) {
    const Kind k = GetParam();
    const Handle b = spawn(k.name, {0, 5, 0});
    game.frames(1);
    kill(b);
    // Halfway through the second of dying, so the next damage meets a boss that is already dying
    // but still there.
    game.run(0.5);
    kill(b);
    game.frames(2);
    // Two batches of three: damage during the wait runs the opening stage again, sound included.
    EXPECT_EQ(game.scene().countTag("Coin"), 6u);
    EXPECT_EQ(soundTimes("boss_death").size(), 2u);
    // Long enough for a wait begun by the second hit to end too. A second report would show as 2
    // kills or a doubled score.
    game.run(1.5);
    EXPECT_EQ(live(b), nullptr);
    EXPECT_FLOAT_EQ(kills(), 1.0f);
    EXPECT_EQ(banked(), k.score);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossDeath, kKinds, kindName);

TEST_F(Bosses, AnOrdinaryBossLeavesTheKilledFlagAloneAndStillClearsTheEventAtDeath) {
    // No event is running at the spawn, so this boss stands for none. Its death still clears the
    // event that began later, and the killed flag ends as true.
    const Handle b = spawn("BossFirst", {0, 5, 0});
    game.frames(1);
    ScriptGamingEvents::boolStartEventFirstBoss = true;  // an event begins while it walks
    kill(b);
    game.run(1.2);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventFirstBoss);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossFirst);
}

TEST_F(Bosses, OfTwoEventBossesOfOneKindTheFirstDeathSetsKilledAndTheSecondChangesNothing) {
    ScriptGamingEvents::boolStartEventSecondBoss = true;
    const Handle a = spawn("BossSecond", {-1.5f, 5, 0});
    const Handle b = spawn("BossSecond", {1.5f, 5, 0});
    game.frames(1);
    ASSERT_FALSE(ScriptGamingEvents::boolDeathBossSecond);
    kill(a);
    // The flags belong to the kind, not to a single boss: the first death sets killed and ends the
    // event while the second boss is still walking.
    game.run(1.2);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventSecondBoss);
    kill(b);
    game.run(1.2);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventSecondBoss);
    // The second death changes no flag, yet it still counts as a kill.
    EXPECT_FLOAT_EQ(kills(), 2.0f);
}

TEST_F(Bosses, EventFoursSecondBossesLeaveTheSecondKilledFlagAloneAndOnlyTheFourthStandsForIt) {
    ScriptGamingEvents::boolStartEventFouthBoss = true;  // event 4 is on, event 2 long over
    const Handle bomb = spawn("BombBossFourth", {0, 6.4f, 0});
    const Handle left = spawn("BossSecond", {-0.7f, 5, 0});
    const Handle right = spawn("BossSecond", {0.7f, 5, 0});
    // Only the flag of event 4 is on, so the two BossSecond enter as ordinary bosses and their
    // killed flag stays true, while that of the fourth boss drops to false.
    game.frames(1);
    EXPECT_FALSE(ScriptGamingEvents::boolDeathBombBossFour);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    kill(left);
    kill(right);
    game.run(1.2);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBossSecond);
    EXPECT_FALSE(ScriptGamingEvents::boolStartEventSecondBoss);
    EXPECT_FALSE(ScriptGamingEvents::boolDeathBombBossFour) << "the fourth boss still stands";
    kill(bomb);
    game.run(1.2);
    EXPECT_TRUE(ScriptGamingEvents::boolDeathBombBossFour);
    EXPECT_FLOAT_EQ(kills(), 3.0f);
}

// ---- The health bar ----

TEST_F(Bosses, TheFirstHitMakesTheBarOnTheCanvasShowingHealthOverTheFullValue) {
    const Handle b = spawn("BossFirst", {0.5f, 5, 0});
    game.frames(1);
    shoot(b);
    GameObject* made = bar();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(boss(b).boolSpawnHealthBar);
    EXPECT_EQ(made->parent(), &game.object("ForHelthBarBoss"));
    // The boss keeps a handle to its bar, and it must lead to the very object found on the canvas.
    EXPECT_EQ(game.scene().get(boss(b).imageHeathBossFirst), made);
    EXPECT_NEAR(made->ui->fillAmount, 93.0f / 100.0f, 1e-5f);
    // The second hit has to update the same bar. The test goes on reading the pointer from before,
    // and the fill falls from 0.93 to 0.86.
    shoot(b);
    EXPECT_NEAR(made->ui->fillAmount, 86.0f / 100.0f, 1e-5f);
}

TEST_F(Bosses, TheBarRidesAboveItsBoss) {
    const Handle b = spawn("BossSecond", {0.5f, 5, 0});
    game.frames(1);
    shoot(b);
    game.run(0.5);
    const Vec3 at = live(b)->position();
    // Makes sure the boss has moved away from where the bar was made. Without that, a bar that
    // never follows could still pass.
    ASSERT_LT(at.y, 4.5f) << "the boss walked on";
    EXPECT_NEAR(bar()->position().x, at.x, 1e-4f);
    EXPECT_NEAR(bar()->position().y, at.y + 0.8f, 1e-4f);
}

TEST_F(Bosses, ALevelChangeOnALiveBossShowsTheNewHealthOverTheOldFullValue) {
    const Handle b = spawn("BossFirst", {0, 5, 0});
    game.frames(1);
    shoot(b);
    // Changes this one boss in the middle of its fight. Its health rises to 410 and the next hit
    // leaves 403, but the full value stays 100, so 403 / 100 is above one and the bar shows
    // completely full.
    boss(b).onLevel<1>();
    shoot(b);
    EXPECT_FLOAT_EQ(boss(b).healthForHealthBar, 100.0f);
    EXPECT_FLOAT_EQ(bar()->ui->fillAmount, 1.0f);
}

// How a boss leaves the field; its bar must leave with it.
struct GoneCase {
    const char* name;
    const char* kind;
    // A plain function pointer, filled below with lambdas that capture nothing. The field and the
    // boss are therefore passed in.
    void (*end)(Bosses& field, Handle boss);
};

class BarGoesWithItsBoss : public Bosses, public ::testing::WithParamInterface<GoneCase> {
public:
    // The lambdas in the table are not members of the fixture, so they reach its helpers through
    // these public functions. The explicit Bosses:: keeps this one from calling itself.
    void kill(Handle h) { Bosses::kill(h); }
    Handle spawnAt(const char* tpl, Vec3 at) { return spawn(tpl, at); }
    GameObject* object(Handle h) { return live(h); }
};

TEST_P(BarGoesWithItsBoss, NoBarStaysBehindOnTheCanvas) {
    const GoneCase c = GetParam();
    // Low enough to reach a barrier placed at y 0 within the two seconds below, which the blast
    // case needs.
    const Handle b = spawn(c.kind, {0, 1.2f, 0});
    game.frames(1);
    // The bar exists only after a hit, so without this shot the test would prove nothing.
    shoot(b);
    ASSERT_NE(bar(), nullptr);
    c.end(*this, b);
    game.run(2.0);
    ASSERT_EQ(live(b), nullptr);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_TRUE(game.object("ForHelthBarBoss").children().empty());
}

// The lambdas cast the field back to BarGoesWithItsBoss. That holds because this fixture is the
// one that runs the cases; passing another would be undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Ways, BarGoesWithItsBoss,
    ::testing::Values(
        GoneCase{"ItsDeath", "BossFirst", [](Bosses& f, Handle h) { static_cast<BarGoesWithItsBoss&>(f).kill(h); }},
        GoneCase{"ItsBlast", "BombBossFourth",
                 [](Bosses& f, Handle) { static_cast<BarGoesWithItsBoss&>(f).spawnAt("Barrier", {0, 0, 0}); }},
        GoneCase{"ASweep", "BossFirst", [](Bosses& f, Handle h) { static_cast<BarGoesWithItsBoss&>(f).object(h)->remove(); }}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- Levels ----

struct LevelCase {
    Kind kind;
    int level;
};

class BossLevels : public Bosses, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BossLevels, AHandlerOnTheTemplateStoresTheLevelsHealthForEveryLaterBoss) {
    const LevelCase c = GetParam();
    // For BossSecond at level 3 this is 510 + 10 * 2 = 530.
    const float health = c.kind.levelHealth1 + 10.0f * static_cast<float>(c.level - 1);
    // The "@" addresses the template instead of a boss in the scene, so the change reaches those
    // spawned afterwards.
    game.call(std::string("@") + c.kind.name, c.kind.name, c.kind.levelHandler + std::to_string(c.level) + "_");
    EXPECT_FLOAT_EQ(game.store().getFloat(c.kind.storedKey), health);
    const Handle b = spawn(c.kind.name, {0, 5, 0});
    game.frames(1);
    EXPECT_FLOAT_EQ(boss(b).health[0], health);
    // A boss spawned after the change takes the level's health as its full value too, so its bar
    // starts from one. A boss already on the field keeps its old full value.
    EXPECT_FLOAT_EQ(boss(b).healthForHealthBar, health);
}

// Four kinds times four levels gives 16 cases.
std::vector<LevelCase> levelCases() {
    std::vector<LevelCase> out;
    for (const Kind& k : {kBossFirst, kBossSecond, kBossThird, kBombBossFourth})
        for (int level = 1; level <= 4; ++level) out.push_back({k, level});
    return out;
}

INSTANTIATE_TEST_SUITE_P(KindsAndLevels, BossLevels, ::testing::ValuesIn(levelCases()),
                         [](const auto& i) { return std::string(i.param.kind.name) + "Level" + std::to_string(i.param.level); });

// ---- Fighting at the defences ----

struct FightCase {
    const char* kind;
    const char* attack;
    const char* walk;
};

class BossAtTheBarrier : public Bosses, public ::testing::WithParamInterface<FightCase> {};

TEST_P(BossAtTheBarrier, AttacksWhileTouchingItAndTakesItsBites) {
    const FightCase c = GetParam();
    const Handle wall = spawn("Barrier", {0, 0, 0});
    // Close enough above the barrier to be touching it within the first 0.1 s.
    const Handle b = spawn(c.kind, {0, 0.8f, 0});
    game.run(0.1);
    EXPECT_EQ(live(b)->animator->lastTrigger, c.attack);
    game.run(1.0);
    // Three bites would leave exactly 31, and the check asks for less, so at least a fourth must
    // have landed.
    EXPECT_LT(boss(b).health[0], 100.0f - 23.0f * 3.0f) << "a bite of 23 every 0.2 s while it stands there";
    EXPECT_NE(bar(), nullptr);
    // With nothing left to touch, the boss must go back to its walking animation within two
    // frames.
    live(wall)->remove();
    game.frames(2);
    EXPECT_EQ(live(b)->animator->lastTrigger, c.walk);
}

INSTANTIATE_TEST_SUITE_P(Walkers, BossAtTheBarrier,
                         ::testing::Values(FightCase{"BossFirst", "StartAtackTrigger", "StartRanTrigger"},
                                           FightCase{"BossSecond", "AtackTrigger", "RunTrigger"}),
                         [](const auto& i) { return std::string(i.param.kind); });

// ---- The third boss's station and gun ----

class BossThirdGun : public Bosses {
protected:
    // Shots are counted by their sound, and the times of the sounds give the rhythm of the gun.
    std::vector<double> shots() { return soundTimes("boss_shot"); }
};

TEST_F(BossThirdGun, WalksToItsStationStopsForGoodAndShootsOnARecharge) {
    const Handle b = spawn("BossThird", {0, 4, 0});
    game.run(3.0);
    // The station lies at y 2. A boss that walked on would be below 1.9 after three seconds.
    EXPECT_LE(live(b)->position().y, 2.0f);
    EXPECT_GT(live(b)->position().y, 1.9f);
    EXPECT_TRUE(as<BossThird>(b).boolStartShot);
    const std::vector<double> t = shots();
    ASSERT_GE(t.size(), 3u);
    // The step that finds the countdown run out fires: a recharge and one step apart.
    for (std::size_t i = 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], 0.52, 1.0 / 60.0 + 1e-6);
    // One bullet for each shot heard, and none of them has left the scene yet.
    EXPECT_EQ(game.scene().countTag("BulletBossThird"), t.size());
    EXPECT_NEAR(as<BossThird>(b).newVectorSpawn.y, live(b)->position().y - 0.7f, 1e-4f);
}

TEST_F(BossThirdGun, CreatedBelowItsStationStopsAtOnceAndFiresAfterItsDelay) {
    // Starts below the station at y 2, so there is no walk: the boss is stationed in its first
    // frame and stands still.
    const Handle b = spawn("BossThird", {0, 1, 0});
    game.frames(1);
    EXPECT_TRUE(as<BossThird>(b).boolStartShot);
    EXPECT_FLOAT_EQ(live(b)->velocity().y, 0.0f);
    // Leaves room for one shot. It is due at about 0.24 s, and the next would come 0.52 s later.
    game.run(0.3);
    ASSERT_EQ(shots().size(), 1u);
    // Stationed at the first step, counting from the next, firing at the one after the delay.
    EXPECT_NEAR(shots()[0], 0.02 + 0.2 + 0.02, 1.0 / 60.0 + 1e-6);
}

TEST_F(BossThirdGun, KeepsShootingThroughItsDeath) {
    const Handle b = spawn("BossThird", {0, 1, 0});
    game.run(0.3);
    kill(b);
    const std::size_t before = shots().size();
    // Shots fall at about 0.24, 0.76 and 1.28 s. The kill comes at 0.3 s and this run ends near
    // 1.25 s, so one more shot is heard, and the boss is still within its second of dying.
    game.run(0.95);
    ASSERT_NE(live(b), nullptr);
    EXPECT_EQ(shots().size(), before + 1) << "one recharge of 0.52 s falls within its second of dying";
    EXPECT_EQ(live(b)->animator->lastTrigger, "DeathTrigger") << "its shots never take the death look away";
}

// ---- The fourth boss's blast ----

class FourthBossBlast : public Bosses, public ::testing::WithParamInterface<const char*> {};

TEST_P(FourthBossBlast, BlowsUpOnTheDefenceUncountedAndLeavesTheFlagsAsTheyWere) {
    // Set so that the fourth boss stands for its event. After the blast both flags must read the
    // same as before it.
    ScriptGamingEvents::boolStartEventFouthBoss = true;
    spawn(GetParam(), {0, 0, 0});
    const Handle b = spawn("BombBossFourth", {0, 0.9f, 0});
    // Time enough to touch the defence and begin the blast, but not for the blast to end.
    game.run(0.2);
    ASSERT_EQ(soundTimes("boss_blast").size(), 1u);
    EXPECT_EQ(live(b)->animator->lastTrigger, "ExplosionTrigger");
    EXPECT_TRUE(live(b)->body->trigger);
    game.run(0.6);
    EXPECT_EQ(live(b), nullptr);
    // A blast is not a kill: it brings no count, no score, no coins and no death sound, and the
    // event goes on as if the boss had not been beaten.
    EXPECT_FLOAT_EQ(kills(), 0.0f);
    EXPECT_EQ(banked(), 0);
    EXPECT_EQ(game.scene().countTag("Coin"), 0u);
    EXPECT_TRUE(soundTimes("boss_death").empty());
    EXPECT_TRUE(ScriptGamingEvents::boolStartEventFouthBoss);
    EXPECT_FALSE(ScriptGamingEvents::boolDeathBombBossFour);
}

INSTANTIATE_TEST_SUITE_P(Defences, FourthBossBlast, ::testing::Values("Barrier", "Home"),
                         [](const auto& c) { return std::string(c.param); });

struct BlastDeathCase {
    const char* name;
    // How long the blast and the dying each take before they remove the boss. The two cases
    // reverse which is shorter.
    float timeBlowUp;
    float timeAnimatedDeath;
    bool reported;  // the death routine ended first
};

class FourthBossKilledDuringItsBlast : public Bosses, public ::testing::WithParamInterface<BlastDeathCase> {};

TEST_P(FourthBossKilledDuringItsBlast, WhicheverWaitEndsFirstRemovesItAndOnlyTheDeathReports) {
    const BlastDeathCase c = GetParam();
    ScriptGamingEvents::boolStartEventFouthBoss = true;
    spawn("Barrier", {0, 0, 0});
    const Handle b = spawn("BombBossFourth", {0, 0.9f, 0});
    // Set on this one boss before time runs, so both waits use the test's numbers.
    as<BombBossFourth>(b).timeBlowUp = c.timeBlowUp;
    as<BombBossFourth>(b).timeAnimatedDeath = c.timeAnimatedDeath;
    game.run(0.2);
    ASSERT_EQ(soundTimes("boss_blast").size(), 1u);
    // Strikes while the blast is still waiting to end, so two waits now run side by side on the
    // same boss.
    kill(b);
    game.run(0.1);
    ASSERT_NE(live(b), nullptr);
    // The coins fall at the killing blow, so they are there whichever wait ends first.
    EXPECT_EQ(game.scene().countTag("Coin"), 3u);
    game.run(1.5);
    EXPECT_EQ(live(b), nullptr);
    EXPECT_EQ(bar(), nullptr);
    // With 0.4 s for the blast, the boss is gone before its 1.0 s of dying can report anything.
    // With 0.3 s for the dying, the report comes first and brings the kill, the 300 points and the
    // killed flag.
    EXPECT_FLOAT_EQ(kills(), c.reported ? 1.0f : 0.0f);
    EXPECT_EQ(banked(), c.reported ? 300 : 0);
    EXPECT_EQ(ScriptGamingEvents::boolDeathBombBossFour, c.reported) << "only a reported death says it is dead";
}

INSTANTIATE_TEST_SUITE_P(Orders, FourthBossKilledDuringItsBlast,
                         ::testing::Values(BlastDeathCase{"BlastEndsFirst", 0.4f, 1.0f, false},
                                           BlastDeathCase{"DeathEndsFirst", 1.0f, 0.3f, true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace hg::game
