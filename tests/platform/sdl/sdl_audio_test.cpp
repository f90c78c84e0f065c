/*
 * Plays clips through SDL_mixer and judges the result from the mixer's side, by the number of busy
 * channels, their volumes and the length of their chunks. Each test gets its own audio object and
 * two-clip bank from the fixture, and is skipped when the audio comes up silent. The clips sustain
 * for three seconds, so the counts stand only while a test ends sooner than that.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>

namespace hg::sdl {
namespace {

// The mixer on SDL's dummy device: real channels and mixing, no sound card.
class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver's name when audio opens, so this must come before the audio object;
        // the 1 overrides a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        // Clips long enough to be still playing when the test looks.
        audio_ = std::make_unique<SdlAudio>(SoundBank::parse(R"({"effects": {
            "hit": {"wave": "square", "frequency": 300, "sustain": 3, "decay": 0},
            "roar": {"wave": "saw", "frequency": 80, "sustain": 3, "decay": 0}}})",
                                                             "test"),
                                            error);
        if (audio_->silent()) GTEST_SKIP() << "no dummy audio device: " << error;
    }
    void TearDown() override { audio_.reset(); }

    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, OneShotsLayerInsteadOfCuttingEachOtherOff) {
    // The source and the clip are the same five times, so neither may lead to a shared channel.
    for (int i = 0; i < 5; ++i) audio_->playOnce(3, "hit", 1.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 5);
}

TEST_F(SdlAudioTest, AnUnknownClipPlaysNothing) {
    audio_->playOnce(3, "no_such_clip", 1.0f, 1.0f);
    audio_->playTrack(1, "no_such_clip", true, 1.0f, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, EachSourceHasOneTrackThatRestartsAndStops) {
    audio_->playTrack(1, "roar", true, 1.0f, 1.0f);
    audio_->playTrack(1, "hit", true, 1.0f, 1.0f);  // replaces its own track
    audio_->playTrack(2, "roar", true, 1.0f, 1.0f);
    audio_->playOnce(3, "hit", 1.0f, 1.0f);         // never takes a track's channel
    EXPECT_EQ(Mix_Playing(-1), 3);
    audio_->stopTrack(1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio_->stopTrack(2);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, OneShotsEndWithTheirSourceAndNoOtherOnes) {
    audio_->playOnce(1, "roar", 1.0f, 1.0f);
    audio_->playOnce(1, "hit", 1.0f, 1.0f);
    audio_->playOnce(2, "hit", 1.0f, 1.0f);
    audio_->playTrack(1, "roar", true, 1.0f, 1.0f);
    // Four channels play here; source 1 loses its two one-shots, which leaves two.
    audio_->stopOneShots(1);
    EXPECT_EQ(Mix_Playing(-1), 2) << "the other source's one-shot and the track play on";
    audio_->stopOneShots(2);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, TrackVolumeAndMasterVolumeReachTheMixer) {
    audio_->playTrack(7, "roar", true, 1.0f, 0.5f);
    int channel = -1;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) channel = c;
    ASSERT_GE(channel, 0);
    // A volume of -1 only asks. The mixer's full volume is 128, so 0.5 reads back as 64 and 0.25
    // as 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    audio_->setTrackVolume(7, 0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    audio_->setMasterVolume(0.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    audio_->setMasterVolume(1.0f);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudioTest, PitchPlaysAResampledCopy) {
    audio_->playOnce(3, "hit", 2.0f, 1.0f);
    audio_->playOnce(3, "hit", 1.0f, 1.0f);
    int lengths[2] = {0, 0};
    int found = 0;
    // Channel order is not assumed, so the two lengths are sorted out below. They count bytes: 4
    // bytes of rounding in the shorter chunk become 8 once doubled.
    for (int c = 0; c < Mix_AllocateChannels(-1) && found < 2; ++c)
        if (Mix_Playing(c)) lengths[found++] = static_cast<int>(Mix_GetChunk(c)->alen);
    ASSERT_EQ(found, 2);
    // Twice the pitch, half the length (to a sample frame).
    EXPECT_NEAR(std::min(lengths[0], lengths[1]) * 2, std::max(lengths[0], lengths[1]), 8);
}

}  // namespace
}  // namespace hg::sdl
