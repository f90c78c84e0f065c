#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "game/enemies/enemy_protocol.hpp"
#include "game/scene_names.hpp"
#include "platform/core/object.hpp"
#include "platform/core/parts.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The clips the synthesiser makes: a name a player plays that is missing here is a silent sound.
std::set<std::string> synthesisedClips() {
    std::ifstream in(std::string(HOMEGUARD_SCENES_DIR) + "/../assets/sounds.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto bank = nlohmann::json::parse(text.str(), nullptr, true, true);
    std::set<std::string> names;
    for (const char* group : {"effects", "music"})
        for (const auto& [name, clip] : bank.at(group).items()) names.insert(name);
    return names;
}

struct SceneSound {
    const char* object;
    const char* cls;
    const char* handler;
};

// Every operation of the game scene's players, on the objects game code and wired events reach.
const SceneSound kSceneSounds[] = {
    {"ApStartBossZombieeffect", "APStartBossZombieEffect", "StartBossZombieEffect"},
    {"ApStartBossZombieeffect", "APStartBossZombieEffect", "DestroyBossZimbieEffect"},
    {"ApStartBossZombieeffect", "APStartBossZombieEffect", "ShotBossZimbieEffect"},
    {"ApStartBossZombieeffect", "APStartBossZombieEffect", "ExplosionBossZimbieEffect"},
    {"ApBarrier+Home", "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent"},
    {"CrashHome", "ApCrashHome", "ApCrashHomeEvent"},
    {"CrashBarrier", "ApCrashBarrier", "ApCrashBarrierEvent"},
    {"ApKiller", "ApKiller", "ApKillerShott"},
    {"ApMissile", "ApMissile", "StartMissileEvent"},
    {"ApMissile", "ApMissile", "ExplosionMissileEvenr"},
    {"ApPoison", "ApPoison", "ApStartPosinEvent"},
    {"ApPoison", "ApPoison", "ApBreakBottlePoisonEvent"},
    {"ApPoison", "ApPoison", "ApPoisonEffectEvent"},
    {"ApClinerEffect", "ApClinerEffect", "ApClinerEffectEvent"},
    {"ApLaserEffect", "ApLaserEffect", "ApLaserEffectEvent"},
    {"ApBladeWork", "ApBladeWork", "APBladeWorkStartEffect"},
    {"ApUpCoin_Cristal", "ApUpCoin_Cristal", "APUpCoinEffect"},
    {"ApUpCoin_Cristal", "ApUpCoin_Cristal", "APUpCristalEffect"},
};

TEST(GameScenePresentation, EverySoundPlaysASynthesisedClip) {
    const std::set<std::string> clips = synthesisedClips();
    test::TestGame game;
    game.loadScene(1);
    game.frames(1);
    for (const auto& s : kSceneSounds) {
        SCOPED_TRACE(std::string(s.object) + " " + s.handler);
        // Enough draws to reach every clip of a random list.
        for (int i = 0; i < 20; ++i) {
            game.audio().clear();
            game.call(s.object, s.cls, s.handler);
            ASSERT_EQ(game.audio().played().size(), 1u);
            EXPECT_TRUE(clips.count(game.audio().played().front().clip)) << game.audio().played().front().clip;
        }
    }
}

// The play field is as wide on a tall phone as on the reference screen.
TEST(GameScenePresentation, ATallPhoneSeesTheReferenceWidth) {
    auto visibleWidth = [](Vec2 screen) {
        test::TestGame game;
        game.backend().setScreenSize(screen);
        game.loadScene(1);
        game.frames(1);
        return 2.0f * game.object("Main Camera").camera->orthographicSize * screen.x / screen.y;
    };
    EXPECT_NEAR(visibleWidth({1080, 2340}), visibleWidth({720, 1280}), 1e-4);
}

// A boss entering shakes the camera, through the named object.
TEST(GameScenePresentation, TheMainCameraShakes) {
    test::TestGame game;
    game.loadScene(1);
    game.frames(1);
    game.call("Main Camera", "TestShakeCamera", "ActiveButtonShakeCamera");
    ASSERT_TRUE(game.object("Main Camera").animator);
    EXPECT_FALSE(game.object("Main Camera").animator->playing.empty());
}

struct SceneSwitch {
    int scene;
    const char* button;  // pressed by a finger; shows the choice
};

// A finger on the sound button mutes the game, the button shows it, and the next
// scene starts muted too.
const SceneSwitch kSceneSwitches[] = {
    {0, "ButtonSoundScene0"},
    {1, "ButtonSound"},
};

TEST(GameScenePresentation, TheSoundButtonsMuteAndTheChoiceCarriesOver) {
    for (const auto& s : kSceneSwitches) {
        SCOPED_TRACE("scene " + std::to_string(s.scene));
        test::TestGame game;
        game.loadScene(s.scene);
        game.frames(1);
        EXPECT_EQ(game.audio().masterVolume(), 1.0f) << "a first start is not silent";
        ASSERT_TRUE(game.engine().press(game.object(s.button)));
        EXPECT_EQ(game.audio().masterVolume(), 0.0f);
        EXPECT_EQ(game.object(s.button).ui->picture, "sound_off");
        game.loadScene(1 - s.scene);
        game.frames(1);
        EXPECT_EQ(game.audio().masterVolume(), 0.0f) << "the next scene forgot the choice";
    }
}

// The start scene's music carries over into the game scene, where PLAY has started
// the run, and is gone soon after.
TEST(GameScenePresentation, TheStartMusicCarriesOverAndFadesOnceTheRunBegins) {
    test::TestGame game;
    game.loadScene(0);
    game.frames(1);
    ASSERT_TRUE(game.engine().press(game.object("ButtonPlay")));
    game.frames(1);
    ASSERT_EQ(game.engine().sceneIndex(), 1);
    ASSERT_GT(game.engine().timeScale(), 0.0f);
    ASSERT_NE(game.scene().find("MusicScene0"), nullptr);
    EXPECT_GT(game.object("MusicScene0").audio->volume, 0.0f);
    game.run(10.0);
    EXPECT_EQ(game.scene().find("MusicScene0"), nullptr);
}

// Every enemy the scene can bring in shows that it stands in poison: its animator
// turns the poisoned state into a tint.
TEST(GameScenePresentation, EveryEnemyTemplateIsTintedWhilePoisoned) {
    test::TestGame game;
    game.loadScene(1);
    int enemies = 0;
    for (const GameObject* t : game.scene().templates()) {
        bool enemy = false;
        for (const auto& b : t->behaviours()) enemy = enemy || dynamic_cast<const EnemyProtocol*>(b.get());
        if (!enemy) continue;
        ++enemies;
        SCOPED_TRACE(t->name());
        ASSERT_TRUE(t->animator);
        const auto look = t->animator->shows.find(triggers::Poisoned);
        ASSERT_NE(look, t->animator->shows.end());
        EXPECT_EQ(look->second, std::vector<Show>{Show::Tint});
        EXPECT_NE(t->animator->tint, (Color{1, 1, 1, 1}));
    }
    EXPECT_GE(enemies, 12) << "the walkers, the formation's three rows and the four bosses";
}

}  // namespace
}  // namespace hg::game
