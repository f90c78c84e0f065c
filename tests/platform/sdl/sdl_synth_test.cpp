/*
 * Tests how sound data written as JSON becomes clips of samples. Most tests parse a short text
 * into a bank, ask it for a clip and judge the samples by length, loudness or number of waves,
 * often at 8000 Hz to keep the sums easy. Bad data goes through one parameterised test that looks
 * for the expected words in the error. The last group is about when clips are made: on request, or
 * by a thread working through the bank, with the same samples expected either way.
 */
#include "platform/sdl/synth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hg::sdl {
namespace {

// Root mean square of the samples from `from` up to but not including `to`, as a measure of
// loudness: a square wave at 0.5 gives 0.5, a sine with that peak about 0.35. The end is cut to
// the clip's length, and an empty range gives 0 instead of a division by zero.
double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// A plain wave rises through zero once a cycle, so this counts cycles. A sample of exactly zero
// belongs to the upper side, so -0.1, 0, 0.1 counts once, not twice.
int upwardCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    return n;
}

const Clip& only(const SoundBank& bank, const std::string& name) {
    const Clip* c = bank.find(name);
    // There is no clip to return a reference to, so this throws, and the test framework reports
    // that as a failure of the running test.
    if (!c) throw std::runtime_error("no clip " + name);
    return *c;
}

TEST(Synth, EveryWaveformLastsItsEnvelopeAndIsHeard) {
    for (const char* wave : {"square", "saw", "sine", "triangle", "noise"}) {
        SCOPED_TRACE(wave);
        const SoundBank bank = SoundBank::parse(std::string(R"({"sampleRate": 8000, "effects": {"x": {"wave": ")") + wave +
                                                    R"(", "frequency": 440, "attack": 0.05, "sustain": 0.1, "decay": 0.15, "volume": 0.5}}})",
                                                "test");
        const std::vector<float>& s = only(bank, "x").samples;
        ASSERT_EQ(s.size(), 2400u);  // 0.3 s at 8000 Hz
        // At 8000 Hz the attack takes samples 0 to 400, the sustain 400 to 1200 and the decay 1200
        // to 2400. The checks read the whole sustain, the last 50 samples and the first 20.
        EXPECT_GT(rms(s, 400, 1200), 0.1) << "the sustain is audible";
        EXPECT_LT(rms(s, 2350), 0.01) << "the decay ends in silence, so the clip ends without a click";
        EXPECT_LT(rms(s, 0, 20), rms(s, 400, 1200)) << "the attack rises";
    }
}

TEST(Synth, SameDataMakesTheSameSamples) {
    const std::string text = R"({"effects": {"hit": {"wave": "noise", "frequency": 3000, "slide": -4, "decay": 0.1, "lowpass": 2000}},
                                 "music": {"loop": {"bpm": 120, "voices": [{"wave": "square", "notes": "C3 - E3 ."},
                                                                           {"drums": "k h s h"}]}}})";
    const SoundBank a = SoundBank::parse(text, "a");
    const SoundBank b = SoundBank::parse(text, "b");
    // The samples are compared exactly, noise and drums included, so the noise has to repeat from
    // one bank to the next. The banks differ only in the name given for their source, which must
    // not reach the sound.
    EXPECT_EQ(only(a, "hit").samples, only(b, "hit").samples);
    EXPECT_EQ(only(a, "loop").samples, only(b, "loop").samples);
}

TEST(Synth, SlideAndArpeggioChangeThePitchOverTheClip) {
    const SoundBank bank = SoundBank::parse(R"({"sampleRate": 8000, "effects": {
        "rise": {"wave": "sine", "frequency": 200, "slide": 2, "sustain": 1, "decay": 0},
        "steps": {"wave": "sine", "frequency": 200, "arpeggio": {"step": 0.5, "ratios": [1, 3]}, "sustain": 1, "decay": 0}}})",
                                            "test");
    for (const char* name : {"rise", "steps"}) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = only(bank, name).samples;
        // One second at 8000 Hz is 8000 samples, split here into halves. For the steps the pitch
        // goes from 200 to 600 Hz at the split, so about 100 waves are followed by 300, well over
        // the 150 asked for.
        const std::vector<float> first(s.begin(), s.begin() + 4000);
        const std::vector<float> second(s.begin() + 4000, s.end());
        EXPECT_GT(upwardCrossings(second), upwardCrossings(first) * 3 / 2);
    }
}

TEST(Synth, MusicLoopsLastTheirStepsAndHoldTiedNotes) {
    // 120 bpm, 4 steps a beat: 0.125 s a step; the drums repeat to fill the 8-step loop.
    const SoundBank bank = SoundBank::parse(R"({"sampleRate": 8000, "music": {"m": {"bpm": 120, "volume": 1, "voices": [
        {"wave": "square", "volume": 0.5, "sustain": 0.8, "release": 0.01, "notes": "A3 - - - . . . ."},
        {"drums": "k . . .", "volume": 0.0}]}}})",
                                            "test");
    const Clip& m = only(bank, "m");
    EXPECT_TRUE(m.music);
    ASSERT_EQ(m.samples.size(), 8000u);  // 8 steps of 1000 samples
    // The note and its three ties fill samples 0 to 4000. This range stops at 3900, inside the
    // fourth step, and the next starts at 4200, past the release of 0.01 s, which is 80 samples.
    // The drums are at volume 0 so that the rests can be measured as silence.
    EXPECT_GT(rms(m.samples, 2000, 3900), 0.2) << "the tie holds the note through its fourth step";
    EXPECT_LT(rms(m.samples, 4200, 7800), 0.01) << "the rests after it are silent";
}

TEST(Synth, PitchResamplingScalesTheLengthByItsInverse) {
    const SoundBank bank = SoundBank::parse(R"({"sampleRate": 8000, "effects": {"x": {"wave": "sine", "frequency": 300, "sustain": 0.5, "decay": 0}}})",
                                            "test");
    const std::vector<float>& s = only(bank, "x").samples;
    for (const float pitch : {0.5f, 0.8f, 1.05f, 2.0f}) {
        SCOPED_TRACE(pitch);
        const std::vector<float> r = resample(s, pitch);
        // The 0.5 s clip has 4000 samples: a pitch of 2 gives 2000, 0.5 gives 8000, and 1.05 gives
        // 3809.5, rounded to 3810.
        EXPECT_EQ(r.size(), static_cast<std::size_t>(std::lround(static_cast<float>(s.size()) / pitch)));
        // The same waves in a shorter or longer time: the cycles are all still there.
        EXPECT_NEAR(upwardCrossings(r), upwardCrossings(s), 2);
    }
}

// Sound data too large for the game: `count` effects of `seconds` each.
std::string effects(int count, double seconds) {
    std::string text = R"({"sampleRate": 8000, "effects": {)";
    // The names count up from e0, so an error can be matched to the exact effect that goes over a
    // limit.
    for (int i = 0; i < count; ++i)
        text += (i ? ", " : "") + std::string("\"e") + std::to_string(i) + R"(": {"wave": "sine", "frequency": 440, "sustain": )" +
                std::to_string(seconds) + R"(, "decay": 0})";
    return text + "}}";
}

// The brackets start at column 65, already three braces deep. The 30th of them opens level 33, and
// that is column 94, the place the expected error names.
const std::string kDeepSounds = R"({"effects": {"a": {"wave": "sine", "frequency": 440, "vibrato": )" + std::string(100000, '[') + "}}}";
const std::string kLongVoice = [] {
    std::string notes;
    for (int i = 0; i < 100000; ++i) notes += "C4 ";
    return R"({"music": {"m": {"bpm": 100, "voices": [{"wave": "sine", "notes": ")" + notes + R"("}]}}})";
}();
// With names from e0 to e255 the limit of 256 clips is just met, so e256 is the first one refused.
const std::string kManyEffects = effects(10000, 0.01);
// Thirty effects of 10 s, e0 to e29, reach 300 s exactly, which is still allowed; e30 is the first
// to go over.
const std::string kLongEffects = effects(40, 10.0);

// Both members are bare pointers, so the text must outlive the tests. That is why the long texts
// above are kept as constants at namespace level and not built in the list.
struct BadData {
    const char* text;
    const char* message;
};

class SynthErrors : public testing::TestWithParam<BadData> {};

TEST_P(SynthErrors, NameTheFileThePlaceAndTheProblem) {
    // Only the bank's own error type is caught; another exception fails the test. The expected
    // message may be just a part of the full text, so most cases leave out the file name.
    try {
        SoundBank::parse(GetParam().text, "sounds.json");
        FAIL() << "accepted";
    } catch (const SoundDataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("json.exception"), std::string::npos) << "the game's words, not the library's";
    }
}

// Places in broken JSON are line and column counted from 1. The number 1e999 follows 48 characters
// and so is at 1:49; the text that lacks its last brace has 53, so its end is at 1:54. For the
// loop that is too long, 20 beats a minute with one step a beat makes 3 s a step, so 40 steps
// would just fit in 120 s.
INSTANTIATE_TEST_SUITE_P(
    Synth, SynthErrors,
    testing::Values(
        BadData{R"({"effects": {"a": {"wave": "sqare", "frequency": 1}}})", "sounds.json: sounds.effects.a.wave: unknown waveform \"sqare\""},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequncy": 1}}})", "sounds.effects.a.frequncy: unknown key"},
        BadData{R"({"effects": {"a": {"wave": "sine"}}})", "sounds.effects.a.frequency: missing, expected a number"},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": "high"}}})", "sounds.effects.a.frequency: expected a number"},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": 440, "volume": 2}}})", "sounds.effects.a.volume: 2 is outside 0 .. 1"},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": 440, "sustain": 0, "decay": 0}}})", "sounds.effects.a: the clip has no length"},
        BadData{R"({"music": {"m": {"bpm": 100, "voices": [{"wave": "sine", "notes": "C4 H4"}]}}})", "sounds.music.m.voices[0].notes: bad note \"H4\""},
        BadData{R"({"music": {"m": {"bpm": 100, "voices": [{"wave": "sine", "notes": "C4 D4 E4"}, {"drums": "k h"}]}}})",
                "sounds.music.m.voices[1]: 2 steps do not divide the loop's 3"},
        BadData{R"({"music": {"m": {"bpm": 100, "voices": [{"drums": "k x"}]}}})", "sounds.music.m.voices[0].drums: bad drum \"x\""},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": 440}}, "music": {"a": {"bpm": 100, "voices": [{"drums": "k"}]}}})",
                "sounds.music.a: the name is used twice"},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": 440}})", "sounds.json:1:54: not valid JSON: syntax error while parsing object - unexpected end of input; expected '}'"},
        BadData{R"({"effects": {"a": {"wave": "sine", "frequency": 1e999}}})",
                "sounds.json:1:49: not valid JSON: the number 1e999 is too large"},
        BadData{kDeepSounds.c_str(), "sounds.json:1:94: not valid JSON: nested deeper than 32 levels"},
        BadData{kLongVoice.c_str(), "sounds.music.m.voices[0].notes: 100000 steps; a voice holds at most 4096"},
        BadData{R"({"music": {"m": {"bpm": 20, "stepsPerBeat": 1, "voices": [{"drums": "k . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ."}]}}})",
                "sounds.music.m: the loop lasts over 120 s"},
        BadData{kManyEffects.c_str(), "sounds.effects.e256: one clip too many: the sounds hold at most 256"},
        BadData{kLongEffects.c_str(), "sounds.effects.e30: the sounds last over 300 s in all"}));

TEST(Synth, TheGamesSoundsLoad) {
    // This reads the game's real sound file, so adding or removing a loop there means changing the
    // count below. The test data path is a string literal from the build, joined to the rest by
    // the compiler.
    const SoundBank bank = SoundBank::load(HOMEGUARD_TEST_DATA "/../../assets/sounds.json");
    int loops = 0;
    for (const auto& [name, clip] : bank.clips()) {
        SCOPED_TRACE(name);
        // No thread was started, yet every clip in the list must already hold sound: one without
        // samples would read as 0 and fail.
        EXPECT_GT(rms(clip.samples), 0.02);
        loops += clip.music ? 1 : 0;
    }
    EXPECT_EQ(loops, 2) << "the start screen's music and the game's";
}

// One effect and one loop, quick to make.
const char* const kEffectAndLoop = R"({"sampleRate": 8000,
    "effects": {"hit": {"wave": "noise", "frequency": 3000, "slide": -4, "decay": 0.1}},
    "music": {"loop": {"bpm": 120, "voices": [{"wave": "square", "notes": "C3 - E3 ."}, {"drums": "k h s h"}]}}})";

TEST(SoundMaking, NothingIsMadeBeforeTheMakingStartsButAWantedClipIsMadeAtOnce) {
    const SoundBank bank = SoundBank::parse(kEffectAndLoop, "test");
    // The two lookups differ: this one only reports a clip that is already made, while `find`,
    // used through `only`, makes it on the spot. The order matters, since asking with `find` first
    // would make the null checks fail.
    EXPECT_EQ(bank.findReady("hit"), nullptr);
    EXPECT_EQ(bank.findReady("loop"), nullptr);
    EXPECT_TRUE(bank.makingLoop("loop")) << "the loop's player waits for it, and the frame does not";
    EXPECT_FALSE(bank.makingLoop("hit")) << "an effect is made when wanted, never waited for frames on end";
    const SoundBank reference = SoundBank::parse(kEffectAndLoop, "reference");
    EXPECT_EQ(only(bank, "hit").samples, only(reference, "hit").samples);
    EXPECT_NE(bank.findReady("hit"), nullptr) << "made once and kept";
    EXPECT_EQ(bank.findReady("loop"), nullptr) << "making one clip makes no other";
}

TEST(SoundMaking, TheMakingThreadMakesEveryClipAsItWouldBeMadeWhenWanted) {
    SoundBank started = SoundBank::parse(kEffectAndLoop, "started");
    started.startMaking();
    // The second call must change nothing: the making is already under way.
    started.startMaking();
    // Moved while the thread works, as the audio takes its bank.
    const SoundBank moved = std::move(started);
    // This bank never starts a thread, so its clips are made on request and serve as the measure
    // for the others.
    const SoundBank wanted = SoundBank::parse(kEffectAndLoop, "wanted");
    for (const char* name : {"loop", "hit"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(only(moved, name).samples, only(wanted, name).samples);
    }
    // The loop was fetched above, so nobody has to wait for it any more.
    EXPECT_FALSE(moved.makingLoop("loop"));
    EXPECT_EQ(moved.clips().size(), 2u);
}

// The thread takes the game's loops first; wanted at once, each is likely in its hands, and is
// made by the one who wants it, the same, whichever of the two finishes first.
TEST(SoundMaking, AClipWantedWhileTheThreadMakesItComesBackTheSame) {
    const SoundBank reference = SoundBank::load(HOMEGUARD_TEST_DATA "/../../assets/sounds.json");
    // How far the thread gets before a clip is asked for changes from run to run, so a few rounds
    // give different meetings a chance. Each round needs a new bank, because a finished clip is
    // not made again.
    for (int i = 0; i < 3; ++i) {
        SoundBank bank = SoundBank::load(HOMEGUARD_TEST_DATA "/../../assets/sounds.json");
        bank.startMaking();
        for (const auto& [name, clip] : reference.clips()) {
            SCOPED_TRACE(name);
            const Clip* made = bank.find(name);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->samples, clip.samples);
        }
    }
}

TEST(SoundMaking, ABankLeftWhileItsClipsAreMadeStopsWithoutThem) {
    for (int i = 0; i < 5; ++i) {
        SoundBank bank = SoundBank::load(HOMEGUARD_TEST_DATA "/../../assets/sounds.json");
        // The bank goes out of scope right after the start, so its destructor is likely to meet a
        // thread still at work. There is nothing to compare: a crash or a hang would be the
        // failure, and reaching the line below the loop is the pass.
        bank.startMaking();
    }
    SUCCEED() << "each bank stopped its thread after the clip in hand";
}

}  // namespace
}  // namespace hg::sdl
