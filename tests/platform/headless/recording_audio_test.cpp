/*
 * Runs RecordingAudio below, at and far past its cap of kept sounds and checks that the list stays
 * bounded while the count per clip stays exact.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.hpp"

namespace hg {
namespace {

// A long headless run keeps the latest sounds and a count per clip, never all of them.
TEST(RecordingAudio, KeepsTheLatestSoundsAndCountsEveryOne) {
    struct Case {
        std::size_t plays;
        std::size_t kept;
    };
    for (const Case c : {Case{10, 10}, Case{RecordingAudio::kKept, RecordingAudio::kKept},
                         Case{100000, RecordingAudio::kKept}}) {
        SCOPED_TRACE(c.plays);
        RecordingAudio audio;
        for (std::size_t i = 0; i < c.plays; ++i) audio.playOnce(2, i % 2 ? "hit" : "shot", static_cast<float>(i), 1.0f);
        audio.playTrack(1, "music", true, 1.0f, 1.0f);
        // The track adds one entry: ten plays give 11, while a list already full drops its oldest
        // and stays at kKept.
        ASSERT_EQ(audio.played().size(), std::min(c.kept + 1, RecordingAudio::kKept));
        EXPECT_EQ(audio.played().back().clip, "music");
        // The pitch carries the play's index, so after 100000 plays the entry before the music
        // must read 99999.
        EXPECT_EQ(audio.played()[audio.played().size() - 2].pitch, static_cast<float>(c.plays - 1)) << "oldest go first";
        EXPECT_EQ(audio.timesPlayed("shot") + audio.timesPlayed("hit"), c.plays);
        EXPECT_EQ(audio.timesPlayed("music"), 1u);
        audio.clear();
        EXPECT_TRUE(audio.played().empty());
        EXPECT_EQ(audio.timesPlayed("shot"), 0u);
    }
}

}  // namespace
}  // namespace hg
