/*
 * Provides the shared stage for enemy tests: a JSON scene held as text and a fixture that loads it
 * into a fresh game for each test. A test spawns templates by name and keeps handles, advances the
 * game by frames or seconds, then reads results from three places: the live objects, the trace of
 * sounds and animation triggers, and the saved store. Weapon damage lives in static variables
 * outside the game, so the fixture sets it again before each test.
 */
#pragma once
// A small field for the jumping, shooting and exploding zombies, the bosses and the
// enemy bullets: everything an enemy talks to, one template of each kind with round
// numbers, weapons and defences as templates named after their tags (solid weapons
// are moved bodies like the gun's bullets, area weapons triggers), and a fixture
// that spawns them and reads what happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/enemy_protocol.hpp"
#include "game/progress/damage_values.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {

// Entries under "objects" are there once the text is loaded, while "templates" wait to be
// instantiated through an "@" name, also from inside other entries, as "@Coin" is. Name and tag
// can differ: the three ShotFourthZombieEvents templates share the tag ShotFourthZombie, and the
// death tests expect its reward of 20 for them. The level healths are all different (110 to 140,
// 210 to 240, up to 710 to 740), so a stored value shows which kind and level it came from.
// Changing a number here shifts expectations in the tests that use it.
inline constexpr const char* kEnemyField = R"({
  "objects": [
    {"name": "APeffectDamageZombie", "behaviours": {"PlayEffectDamageZombie": {
        "AudioSoureceMy": "HitSource", "APDeathEffect": "DeathSource",
        "ZombieHitEffect": ["hit"], "ZombieDestroyEffect": ["death"],
        "ZombueBombEffect": "bomb", "ZombieShotEffect": "shot"}},
     "children": [{"name": "HitSource", "audio": {}}, {"name": "DeathSource", "audio": {}}]},
    {"name": "ApStartBossZombieeffect", "behaviours": {"APStartBossZombieEffect": {"ApStartBossEffec": "BossSource",
        "AudioClipStartBossZombieEffect": "boss_start", "AudioClipDestroyBossZombieEffect": "boss_death",
        "AudioClipShotBossZombieEffect": "boss_shot", "AudioClipExplosionBossZombieEffect": "boss_blast"}},
     "children": [{"name": "BossSource", "audio": {}}]},
    {"name": "ForHelthBarBoss", "ui": {"stretch": true}},
    {"name": "Spawner", "behaviours": {"SpawnCoin": {"CoinOne": "@Coin", "counCoinBoss": 3}}},
    {"name": "GameManagerScore", "behaviours": {"ScoreInGame": {"devideScoreForUp": 1,
        "coefFastSecondZombie": 15, "coefShotFourthZombie": 20, "coefBombFivsZombie": 25,
        "coefBossFirst": 100, "coefBossSecond": 150, "coefBossThird": 200, "coefBombBossFourth": 300}}},
    {"name": "GameManagerProgresGame", "behaviours": {"ProgresGame": {}}},
    {"name": "Main Camera", "camera": {}, "animator": {},
     "behaviours": {"TestShakeCamera": {"StartShakeCamera": "Shake"}}}
  ],
  "templates": [
    {"name": "FastSecondZombie", "tag": "FastSecondZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"FastSecondZombie": {"speed": -2, "defolthealthFastSecondZombie": 100,
        "healthFastSecondZombie1": 110, "healthFastSecondZombie2": 120, "healthFastSecondZombie3": 130,
        "healthFastSecondZombie4": 140, "AttackDelayPoison": 0.5, "timeAnimatedDeath": 0.5,
        "SpotBloodObj": "@Blood"}}},
    {"name": "ShotFourthZombie", "tag": "ShotFourthZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"ShotFourthZombie": {"speed": -2, "defoltHealthShotFourthZombie": 100,
        "healthShotFourthZombie1": 210, "healthShotFourthZombie2": 220, "healthShotFourthZombie3": 230,
        "healthShotFourthZombie4": 240, "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2,
        "minY": 2, "maxY": 2, "Bullet": "@EnemyBullet", "timeShot": 0.2, "timeRechargeBullet": 0.5,
        "distanceStartBullet": -0.5, "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "ShotFourthZombieEvents1", "tag": "ShotFourthZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"ShotFourthZombieEvents1": {"speed": -2, "healthShotFourthZombie0": 50,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "stapPosition1": 3,
        "Bullet": "@EnemyBullet", "timeShot": 0.2, "timeRechargeBullet": 0.5, "distanceStartBullet": -0.5,
        "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "ShotFourthZombieEvents2", "tag": "ShotFourthZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"ShotFourthZombieEvents2": {"speed": -2, "healthShotFourthZombie0": 60,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "stapPosition2": 2,
        "Bullet": "@EnemyBullet", "timeShot": 0.2, "timeRechargeBullet": 0.5, "distanceStartBullet": -0.5,
        "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "ShotFourthZombieEvents3", "tag": "ShotFourthZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"ShotFourthZombieEvents3": {"speed": -2, "healthShotFourthZombie0": 70,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "stapPosition3": 1,
        "Bullet": "@EnemyBullet", "timeShot": 0.2, "timeRechargeBullet": 0.5, "distanceStartBullet": -0.5,
        "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "BombFivsZombie", "tag": "BombFivsZombie",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.3}, "animator": {},
     "behaviours": {"BombFivsZombie": {"speed": -2, "defoltHealthBombFivsZombie": 100,
        "healthBombFivsZombie1": 310, "healthBombFivsZombie2": 320, "healthBombFivsZombie3": 330,
        "healthBombFivsZombie4": 340, "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2,
        "timeAnimatedDeath": 1.0, "timeBlowUp": 0.5, "SpotBloodObj": "@Blood"}}},
    {"name": "BossFirst", "tag": "BossFirst",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.5}, "animator": {},
     "behaviours": {"BossFirst": {"speed": -2, "defolthealthBossFirst": 100,
        "healthBossFirst1": 410, "healthBossFirst2": 420, "healthBossFirst3": 430, "healthBossFirst4": 440,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "HealhtBarComn": "@Bar", "uperBossPosition": 0.8,
        "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "BossSecond", "tag": "BossSecond",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.5}, "animator": {},
     "behaviours": {"BossSecond": {"speed": -2, "defoltHealthBossSecond": 100,
        "healthBossSecond1": 510, "healthBossSecond2": 520, "healthBossSecond3": 530, "healthBossSecond4": 540,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "HealhtBarComn": "@Bar", "uperBossPosition": 0.8,
        "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "BossThird", "tag": "BossThird",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.5}, "animator": {},
     "behaviours": {"BossThird": {"speed": -2, "defoltHealthBossThird": 100,
        "healthBossThird1": 610, "healthBossThird2": 620, "healthBossThird3": 630, "healthBossThird4": 640,
        "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2, "maxDistanceWalk": 2, "Bullet": "@BossBullet",
        "timeShot": 0.2, "timeRechargeBullet": 0.5, "distanceStartBullet": -0.7,
        "HealhtBarComn": "@Bar", "uperBossPosition": 0.8, "timeAnimatedDeath": 1.0, "SpotBloodObj": "@Blood"}}},
    {"name": "BombBossFourth", "tag": "BombBossFourth",
     "body": {"kind": "dynamic", "shape": "circle", "radius": 0.5}, "animator": {},
     "behaviours": {"BombBossFourth": {"speed": -2, "defoltHealthBombBossFourth": 100,
        "healthBombBossFourth1": 710, "healthBombBossFourth2": 720, "healthBombBossFourth3": 730,
        "healthBombBossFourth4": 740, "AttackDelayPoison": 0.5, "AttackDelayBarrier": 0.2,
        "HealhtBarComn": "@Bar", "uperBossPosition": 0.8, "timeAnimatedDeath": 1.0, "timeBlowUp": 0.5,
        "SpotBloodObj": "@Blood"}}},
    {"name": "Bar", "ui": {"world": true, "image": true}},
    {"name": "EnemyBullet", "tag": "BulletShotFourthZombie",
     "body": {"kind": "moved", "shape": "circle", "radius": 0.1},
     "behaviours": {"SpeedBulleyShotFourthZombie": {"speed": 0, "dir": [0, -1], "outsideField": 12}}},
    {"name": "BossBullet", "tag": "BulletBossThird",
     "body": {"kind": "moved", "shape": "circle", "radius": 0.1},
     "behaviours": {"SpeedBulleyBossThird": {"speed": 0, "dir": [0, -1], "outsideField": 12}}},
    {"name": "Blood", "tag": "Blood"},
    {"name": "Coin", "tag": "Coin"},
    {"name": "Bullet", "tag": "Bullet", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Cliner", "tag": "Cliner", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Tower", "tag": "Tower", "body": {"kind": "moved", "shape": "circle", "radius": 0.1}},
    {"name": "Missile", "tag": "Missile", "body": {"kind": "moved", "shape": "circle", "radius": 0.1, "trigger": true}},
    {"name": "Barrier", "tag": "Barrier", "body": {"kind": "static", "shape": "box", "size": [4, 0.4]}},
    {"name": "Home", "tag": "Home", "body": {"kind": "static", "shape": "box", "size": [4, 0.5]}},
    {"name": "FirstZombie", "tag": "FirstZombie", "body": {"kind": "static", "shape": "circle", "radius": 0.3}}
  ]
})";

// Test classes derive from this and add their parameters. GoogleTest builds a new fixture for each
// test, so objects, trace and store do not carry over from one test to the next. Handles are kept
// instead of references because an enemy or bullet may be removed while the game runs.
class EnemyField : public ::testing::Test {
protected:
    EnemyField() {
        // These statics outlive a test, and kill() overwrites one of them, so they are set here
        // each time. The three amounts differ, so the health an enemy loses tells which weapon hit
        // it: 7 for a bullet, 17 for a missile, 23 for a barrier.
        DamageBullet::damageBullet = 7;
        DamageMissile::damsgeMissile = 17;
        DamageBarrier::damsgeBarrier = 23;
        game.loadText(kEnemyField);
        // One frame passes before the test body, so the loaded objects have already run when the
        // first enemy is spawned.
        game.frames(1);
    }

    // Takes the bare template name and adds the "@" itself: "EnemyBullet" becomes "@EnemyBullet".
    // Without a position the object starts at the origin.
    Handle spawn(const std::string& tpl, Vec3 at = {}) { return game.instantiate("@" + tpl, at).handle(); }
    // Returns null once the object is gone, which is how tests see a removal. Look the handle up
    // again after running frames instead of keeping the pointer.
    GameObject* live(Handle h) { return game.scene().get(h); }
    // The handle must be live and the first behaviour must be an EnemyProtocol, since nothing here
    // checks either. Bullets, weapons and coins do not qualify.
    EnemyProtocol& enemy(Handle h) { return static_cast<EnemyProtocol&>(*live(h)->behaviours().front()); }
    // Finds the component by its type, not by its place in the list as enemy() does. Both pointers
    // are dereferenced directly, so the object must be live and must have a T.
    template <class T>
    T& as(Handle h) {
        return *live(h)->get<T>();
    }
    // Seconds of game time at which each play of a clip was traced.
    std::vector<double> soundTimes(const std::string& clip) {
        // Stays empty if the clip never played, so a test can check the size to prove that a sound
        // came exactly once before it reads the first time.
        std::vector<double> out;
        // Sounds are matched by clip name alone, whichever object played them; with two enemies on
        // the field their times land in one list.
        for (const Json& s : game.trace({"sound"}))
            if (s["clip"] == clip) out.push_back(s["t"].get<double>());
        return out;
    }
    // Lists trigger names in trace order for the whole scene, not for one enemy.
    std::vector<std::string> triggers() {
        std::vector<std::string> out;
        // Animation entries need not carry a trigger, so the key is tested before it is read.
        for (const Json& a : game.trace({"anim"}))
            if (a.contains("trigger")) out.push_back(a["trigger"].get<std::string>());
        return out;
    }
    // Read from the store, where the count is kept as a float; one death makes it 1.0.
    float kills() { return game.store().getFloat("SaveCountKillsWholGame"); }
    // With devideScoreForUp at 1 the reward arrives undivided: killing a BombFivsZombie banks its
    // coefficient of 25.
    int banked() { return game.store().getInt("SaveScoreInUp"); }
    // Kills the enemy with one missile area where it stands: a trigger contact reaches it even mid-jump.
    void kill(Handle h) {
        // Far above the highest health in the templates, 740, so one hit is enough. The value
        // stays for the rest of the test, and any missile spawned later also deals 10000 unless
        // the test sets it again.
        DamageMissile::damsgeMissile = 10000;
        // The enemy must still be live, as its position is read here. Nothing has died when this
        // returns: the contact needs frames to run, and the death tests give it three.
        spawn("Missile", live(h)->position());
    }

    test::TestGame game;
};

}  // namespace hg::game
