/*
 * Checks music that fades in steps of a tenth and is then removed with its object, both within one
 * scene and across a scene change. Each test builds its scene from musicScene(), runs a frame and,
 * except in the last test, starts the fade with OnChangeScate. Running the clock to chosen moments
 * then shows how far the fade has come.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/presentation/cross_fade_sount_scene0.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The faded source sits on the same object as the behaviour, so a single lookup of "Music" tells
// whether both are still there. std::to_string writes six decimals, so 0.35 goes in as 0.350000.
std::string musicScene(float volume, float timeCrossFade) {
    return R"({"objects": [{"name": "Music", "audio": {"clip": "startMusic", "loop": true, "playOnStart": true,
                "volume": )" + std::to_string(volume) + R"(},
               "behaviours": {"CrossFadeSountScene0": {"timeCrossFade": )" + std::to_string(timeCrossFade) +
           R"(, "AudioSourceScene0": "Music"}}}]})";
}

constexpr const char* kOtherScene = R"({"objects": [{"name": "Ground"}]})";

struct FadeCase {
    const char* name;
    float volume;
    float timeCrossFade;
    int steps;  // fade steps until the music is silent and removed
};

// A tenth per step: full volume takes ten steps; a step below zero stops at zero.
const FadeCase kFadeCases[] = {
    {"FullVolumeHalfSecondSteps", 1.0f, 0.5f, 10},
    {"FullVolumeQuickSteps", 1.0f, 0.1f, 10},
    {"PartVolumeEndsOnAClampedStep", 0.35f, 0.5f, 4},
    {"AlmostSilent", 0.05f, 1.0f, 1},
};

class MusicFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(MusicFade, LowersTheVolumeStepByStepThenRemovesTheMusic) {
    const FadeCase& c = GetParam();
    test::TestGame game;
    game.loadText(musicScene(c.volume, c.timeCrossFade));
    game.frames(1);
    game.call("Music", "CrossFadeSountScene0", "OnChangeScate");

    const double end = static_cast<float>(c.steps) * c.timeCrossFade;
    // Stops half a step before the last one, clear of any step boundary. With ten steps of 0.5 s
    // that is 4.75 s: nine steps are done and the volume is 1.0 - 0.9 = 0.1.
    game.run(end - c.timeCrossFade / 2);
    ASSERT_NE(game.scene().find("Music"), nullptr) << "removed before its last step";
    EXPECT_NEAR(game.object("Music").audio->volume, c.volume - 0.1f * static_cast<float>(c.steps - 1), 1e-4);

    // Ends half a step past the last one, at 5.25 s in the same example.
    game.run(c.timeCrossFade);
    EXPECT_EQ(game.scene().find("Music"), nullptr);
    EXPECT_EQ(game.audio().tracksPlaying(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StartVolumes, MusicFade, ::testing::ValuesIn(kFadeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The start scene's music plays on into the next scene and fades out there.
TEST(MusicFadeAcrossScenes, TheMusicSurvivesTheSceneChangeAndStillEnds) {
    test::TestGame game;
    game.loadText(musicScene(1.0f, 0.5f));
    game.frames(1);
    game.call("Music", "CrossFadeSountScene0", "OnChangeScate");
    game.run(1.0);
    game.loadText(kOtherScene);
    game.frames(1);
    ASSERT_NE(game.scene().find("Music"), nullptr);
    EXPECT_NE(game.scene().find("Ground"), nullptr);

    // With the 1.0 s run before the change this makes 5.5 s, past the 5.0 s that ten steps of 0.5
    // s need.
    game.run(4.5);
    EXPECT_EQ(game.scene().find("Music"), nullptr);
}

// Without the fade the music is only carried over, never cut.
TEST(MusicFadeAcrossScenes, UnstartedMusicKeepsPlaying) {
    test::TestGame game;
    game.loadText(musicScene(1.0f, 0.5f));
    game.frames(1);
    game.loadText(kOtherScene);
    game.run(10.0);
    ASSERT_NE(game.scene().find("Music"), nullptr);
    // Exact equality is meant: a single step would have taken a tenth off.
    EXPECT_EQ(game.object("Music").audio->volume, 1.0f);
}

}  // namespace
}  // namespace hg::game
