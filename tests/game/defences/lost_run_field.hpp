#pragma once
// A small field for the tests of a lost run: the home and the barrier with their
// spawners, the home's bar, the game-over screen and its score, the three sound
// players, the camera the fall shakes, the gun, and enemy stand-ins that carry
// nothing but a contact tag and a body.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/defences/barrier.hpp"
#include "game/defences/contact_damage.hpp"
#include "game/defences/home.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "game/flow/start_scene.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/store/store.hpp"
#include "support/test_game.hpp"

namespace hg::test {

inline StoredValue storedInt(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }
inline StoredValue storedFloat(float v) { return {StoredType::Float, 0, v}; }

// An object by name, active or not (the scene's look-up by name sees active ones only).
inline GameObject* anyObject(Scene& scene, const std::string& name) {
    for (Handle h : scene.objects())
        if (GameObject* o = scene.get(h); o && o->name() == name) return o;
    return nullptr;
}

// A template that only touches: an enemy, a projectile or a bomb, told apart by its tag.
inline std::string standIn(const std::string& tag, float radius = 0.3f) {
    return R"({"name": ")" + tag + R"(", "tag": ")" + tag + R"(", "body": {"kind": "dynamic", "radius": )" +
           std::to_string(radius) + "}}";
}

struct FieldSetup {
    std::string home = R"("defoltHealth": 100, "AttackDelay": 0.5)";
    std::string barrier = R"("defoltHealthBarrier": 50, "AttackDelay": 0.5, "timeAnimation": 1.0)";
    std::string scoreInWasted = R"("minTime": 0.5, "maxTime": 1.0)";
    std::string extraObjects;  // more objects, each followed by a comma
    std::string wastedExtras;  // more fields of OpenCloseWasted, each led by a comma
};

// The home stands at y -5 (a 6 x 1 box), the barrier goes to y -3 (a 6 x 0.4 box).
inline std::string lostRunField(const FieldSetup& s = {}) {
    return R"({"objects": [)" + s.extraObjects + R"(
      {"name": "Wasted", "active": true, "ui": {"size": [720, 1280], "color": [0, 0, 0, 0.8]}, "children": [
        {"name": "TextScore", "ui": {"text": ""}},
        {"name": "TextHighScore", "ui": {"text": ""}}]},
      {"name": "GameManagerWasted", "behaviours": {"OpenCloseWasted": {"Wasted": "Wasted")" + s.wastedExtras + R"(}}},
      {"name": "RunScore", "ui": {"text": ""}},
      {"name": "GameManagerScore", "behaviours": {
        "ScoreInGame": {"TextScoreInGame": "RunScore", "devideScoreForUp": 1},
        "ScoreInWasted": {"TextScore": "TextScore", "TextHighScore": "TextHighScore", )" + s.scoreInWasted + R"(}}},
      {"name": "ProgressBarHealthHomeContaner", "behaviours": {"ProgresBarHealthHome": {"image": "HomeBar"}},
       "children": [{"name": "HomeBar", "ui": {"image": true}}]},
      {"name": "ApBarrier+Home", "audio": {}, "behaviours": {"ApBarrier_HomeEffect": {
        "APBarrier_Home": "ApBarrier+Home", "AudioClipBarrier_HomeEffect": ["impact_1"]}}},
      {"name": "CrashHome", "audio": {}, "behaviours": {"ApCrashHome": {
        "APCrashHome": "CrashHome", "AudioClipCrashHomeEffect": "home_crash"}}},
      {"name": "CrashBarrier", "audio": {}, "behaviours": {"ApCrashBarrier": {
        "APCrashBarrier": "CrashBarrier", "AudioClipCrashBarrierEffect": "barrier_crash"}}},
      {"name": "Main Camera", "camera": {}, "animator": {"shows": {"ShakeCamera": "shake"}},
       "behaviours": {"TestShakeCamera": {"StartShakeCamera": "ShakeCamera"}}},
      {"name": "Killer", "position": [0, -4]},
      {"name": "GameManagerKiller", "behaviours": {"KillerOutSideCavera": {"Killer": "Killer"}}},
      {"name": "Spawner", "behaviours": {"SpawnBullets": {"defoltTimeRechargeBullet": 0.2}}},
      {"name": "HomePoint", "position": [0, -5]},
      {"name": "BarrierPoint", "position": [0, -3]},
      {"name": "HomeSpawner", "behaviours": {"SpawnHome": {"Home": "@Home", "SpawnPosition": "HomePoint",
        "ShowBarHealthHomeEvent": [{"object": "ProgressBarHealthHomeContaner", "class": "ProgresBarHealthHome",
                                    "handler": "OnShowBarHealthHome"}]}}},
      {"name": "BarrierSpawner", "behaviours": {"SpawnBarrier": {"Barrier": "@Barrier",
                                                                 "SpawnBarrierPosition": "BarrierPoint"}}}
    ],
    "templates": [
      {"name": "Home", "tag": "Home", "body": {"kind": "static", "shape": "box", "size": [6, 1]},
       "behaviours": {"HomeAttack": {)" + s.home + R"(}}},
      {"name": "Barrier", "tag": "Barrier", "body": {"kind": "static", "shape": "box", "size": [6, 0.4]},
       "animator": {}, "behaviours": {"Barrier": {)" + s.barrier + R"(}}},
      )" + standIn("FirstZombie") + "," + standIn("FastSecondZombie") + "," + standIn("BossFirst", 0.6f) + "," +
           standIn("ArmoredThirdZombie") + "," + standIn("BombBossFourth", 0.6f) + "," + standIn("Untagged") + R"(
    ]})";
}

// The fixture of the tests on this field and on scenes built from it: a game a test
// may open again. Public, so that tables of cases can reach the game.
class LostRunTest : public ::testing::Test {
public:
    // A new game on the field with `stored` progress, after two frames: the spawner
    // has placed the home and the home has set itself up.
    void openField(const FieldSetup& s, std::map<std::string, StoredValue> stored = {}) {
        game = std::make_unique<TestGame>(std::move(stored));
        game->loadText(lostRunField(s));
        game->frames(2);
    }
    Scene& scene() { return game->engine().scene(); }
    // A barrier bought: it stands a second later.
    void buyBarrier() { game->call("BarrierSpawner", "SpawnBarrier", "SpawnBarrierFirst"); }
    // A contact report to the home or a barrier from something tagged `tag`, dispatched as the engine does.
    void reportContact(game::ContactDamage& defence, const std::string& tag, bool begin) {
        const Contact c{defence.object(), tag};
        game->engine().dispatch([&] { begin ? defence.onContactBegin(c) : defence.onContactContinue(c); });
    }
    // The home falls at once, as when a fourth-boss bomb breaks the barrier.
    void homeFalls() {
        game->engine().dispatch([&] { game->object("Home").get<game::HomeAttack>()->DeathHomeBeforeBossFour(); });
    }

    std::unique_ptr<TestGame> game;
};

}  // namespace hg::test
