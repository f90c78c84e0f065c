/*
 * Loads a scene from text, a start screen laid over a playable field, and checks how starting and
 * reloading change the time scale, the screen and the music. open() loads it without running a
 * frame, so what the load itself did can be read first. The tests then call behaviour methods by
 * object and method name. The static flag StartScene::_activeStartScene carries over from one load
 * to the next: once set, a load goes straight to play.
 */
#include "game/flow/start_scene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/defences/lost_run_field.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::TestGame;

// The start screen over a field whose barrier purchase shows whether game time runs.
std::string startScene() {
    test::FieldSetup s;
    // StartMusic is set to play on start and GameMusic is not, so hearing GameMusic means
    // StartScene started it. GameMusicOnce has no clip of its own and is given the one named in
    // AudioClipGameScene.
    s.extraObjects = R"(
      {"name": "StartScreen", "ui": {"size": [720, 1280], "color": "#000000"}},
      {"name": "StartSound", "audio": {}},
      {"name": "StartMusic", "audio": {"clip": "music_start", "loop": true, "playOnStart": true}},
      {"name": "GameMusic", "audio": {"clip": "music_game", "loop": true}},
      {"name": "GameMusicOnce", "audio": {}},
      {"name": "Reload", "behaviours": {"ReloadScene": {}}},
      {"name": "GameManagerStart", "behaviours": {"StartScene": {"StartSceneObj": "StartScreen",
        "APStartScene": "StartSound", "ApGameScene": "GameMusic", "SoundTrackStartScene": "StartMusic",
        "SoundTrackGameScene": "GameMusicOnce", "AudioClipGameScene": "music_game"}}},)";
    return test::lostRunField(s);
}

class StartSceneTest : public test::LostRunTest {
protected:
    // No frame yet: the tests look at the game as it is loaded.
    void open() {
        game = std::make_unique<TestGame>();
        game->loadText(startScene());
    }
    bool shown(const char* name) { return test::anyObject(scene(), name)->activeSelf(); }
    // Time runs when a barrier bought now stands a second later.
    bool timeRuns() {
        // The purchase stays in the scene, so a second call there could count two barriers and
        // give false. 70 frames is a little over one second.
        buyBarrier();
        game->frames(70);
        return scene().countTag("Barrier") == 1;
    }
};

TEST_F(StartSceneTest, FirstLoadHoldsTheGamePausedUntilStart) {
    open();
    EXPECT_EQ(game->engine().timeScale(), 0.0f);
    game->frames(2);
    EXPECT_TRUE(shown("StartScreen"));
    EXPECT_FALSE(timeRuns());
    EXPECT_EQ(scene().countTag("Home"), 1u);  // first frames run while paused: the field is set up

    game->call("GameManagerStart", "StartScene", "ActiveButtonStartScene");
    EXPECT_EQ(game->engine().timeScale(), 1.0f);
    EXPECT_FALSE(shown("StartScreen"));
    EXPECT_FALSE(test::anyObject(scene(), "StartMusic")->audio->playing);
    const std::vector<Json> sounds = game->trace({"sound"});
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["object"], "GameMusicOnce");
    EXPECT_EQ(sounds.back()["clip"], "music_game");
    game->frames(70);  // the purchase made while paused now runs out
    EXPECT_EQ(scene().countTag("Barrier"), 1u);
}

TEST_F(StartSceneTest, AfterAReloadTheStartScreenIsSkippedForTheRestOfTheLaunch) {
    open();
    game->frames(1);
    game->call("Reload", "ReloadScene", "ReloadScene_");
    EXPECT_TRUE(StartScene::_activeStartScene);
    EXPECT_EQ(game->engine().sceneIndex(), 0);  // the scene it was loaded as

    // Two loads, because the flag must outlast the first one that reads it.
    for (int load = 0; load < 2; ++load) {
        game->loadText(startScene());
        EXPECT_EQ(game->engine().timeScale(), 1.0f);
        EXPECT_FALSE(shown("StartScreen"));
        EXPECT_FALSE(shown("StartSound"));
        EXPECT_TRUE(test::anyObject(scene(), "GameMusic")->audio->playing);
        game->frames(2);
        EXPECT_TRUE(timeRuns());
    }
}

TEST_F(StartSceneTest, TheGameMusicLoopsAndAReloadNeverLayersASecondCopy) {
    open();
    game->frames(1);
    game->call("GameManagerStart", "StartScene", "ActiveButtonStartScene");
    auto musicPlaying = [&] {
        int n = 0;
        for (const PlayedSound& t : game->audio().tracks()) n += t.clip == "music_game" && t.loop;
        // Packs both counts into one number: loops as units, one-shots as hundreds. One loop with
        // a one-shot over it gives 101, two loops give 2.
        return n + 100 * static_cast<int>(game->audio().oneShotsPlaying("music_game"));
    };
    EXPECT_EQ(musicPlaying(), 1) << "one looping track, no one-shot";
    // Sets the flag directly instead of calling ReloadScene. A track left looping from the first
    // load would make the count 2.
    StartScene::_activeStartScene = true;
    game->loadText(startScene());
    EXPECT_EQ(musicPlaying(), 1);
}

}  // namespace
}  // namespace hg::game
