// The limiter on the mixed stream: loud moments are held under the ceiling, the rest
// passes untouched, and the gain comes back once the moment is over.
#include "platform/sdl/limiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace hg::sdl {
namespace {

constexpr int kRate = 44100;
constexpr float kCeiling = 0.95f;

// Interleaved stereo: a sine of `peak` at `hertz` on both sides, for `seconds`.
std::vector<float> sine(float peak, float hertz, float seconds) {
    std::vector<float> out;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float v = peak * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(i) / kRate);
        out.insert(out.end(), {v, v});
    }
    return out;
}

float peakOf(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

struct Loud {
    const char* name;
    std::vector<float> mix;
};

class LimiterOnALoudMoment : public ::testing::TestWithParam<Loud> {};

TEST_P(LimiterOnALoudMoment, NoSamplePassesTheCeiling) {
    std::vector<float> s = GetParam().mix;
    ASSERT_GT(peakOf(s), 1.0f) << "the case must be one that would clip";
    Limiter limiter(kRate, 2, kCeiling);
    limiter.process(s);
    EXPECT_LE(peakOf(s), kCeiling + 1e-6f);
}

std::vector<float> sum(std::vector<float> a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) a[i] += b[i];
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Limiter, LimiterOnALoudMoment,
    ::testing::Values(Loud{"TwoVoicesInStep", sum(sine(0.8f, 220, 0.5f), sine(0.8f, 220, 0.5f))},
                      Loud{"ACrashOverMusic", sum(sine(0.5f, 110, 0.5f), sine(0.7f, 700, 0.5f))},
                      Loud{"OneSampleSpike", [] {
                               std::vector<float> s = sine(0.3f, 440, 0.2f);
                               s[2000] = 1.8f;
                               return s;
                           }()}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Limiter, BelowTheCeilingTheSoundPassesUntouchedALookAheadLater) {
    const std::vector<float> quiet = sine(0.9f, 330, 0.5f);
    std::vector<float> s = quiet;
    Limiter limiter(kRate, 2, kCeiling);
    limiter.process(s);
    const auto late = static_cast<std::size_t>(limiter.lookAheadFrames()) * 2;
    ASSERT_GT(late, 0u);
    for (std::size_t i = 0; i < late; ++i) EXPECT_EQ(s[i], 0.0f);
    EXPECT_TRUE(std::equal(quiet.begin(), quiet.end() - static_cast<std::ptrdiff_t>(late), s.begin() + static_cast<std::ptrdiff_t>(late)));
}

// A loud moment is turned down before it arrives: its peaks keep their shape
// instead of standing flat on the ceiling for a run of samples.
TEST(Limiter, LooksAheadSoALoudPeakIsNotFlattened) {
    std::vector<float> s = sum(sine(0.4f, 110, 0.5f), sine(0.9f, 700, 0.5f));
    Limiter limiter(kRate, 2, kCeiling);
    limiter.process(s);
    int run = 0;
    int longest = 0;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        run = std::abs(s[i]) > kCeiling * 0.999f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 2) << "frames in a row on the ceiling";
    EXPECT_LE(peakOf(s), kCeiling + 1e-6f);
}

// A constant offset some voices carry is taken out; the sound itself passes.
TEST(DcBlocker, TakesOutAnOffsetAndPassesTheSound) {
    std::vector<float> s = sine(0.5f, 220, 2.0f);
    for (float& v : s) v -= 0.04f;
    DcBlocker blocker(kRate, 2);
    blocker.process(s);
    // After half a second the offset has gone: the last second averages to nothing.
    const std::size_t from = s.size() / 2;
    double mean = 0.0;
    for (std::size_t i = from; i < s.size(); ++i) mean += s[i];
    mean /= static_cast<double>(s.size() - from);
    EXPECT_LT(std::abs(mean), 1e-3);
    const std::vector<float> tail(s.begin() + static_cast<std::ptrdiff_t>(from), s.end());
    EXPECT_NEAR(peakOf(tail), 0.5f, 0.01f);
}

// The gain belongs to the stream, not to one buffer: the device's buffers of 1024
// frames give what one long call gives, and a quarter second after a loud moment the
// sound is back to full.
TEST(Limiter, TheGainCarriesAcrossBuffersAndComesBackAfterTheLoudMoment) {
    std::vector<float> s = sum(sine(0.8f, 220, 0.3f), sine(0.8f, 220, 0.3f));
    const std::vector<float> after = sine(0.3f, 220, 1.0f);
    s.insert(s.end(), after.begin(), after.end());

    std::vector<float> whole = s;
    Limiter once(kRate, 2, kCeiling);
    once.process(whole);

    Limiter buffered(kRate, 2, kCeiling);
    for (std::size_t i = 0; i < s.size(); i += 2048)
        buffered.process(std::span<float>(s).subspan(i, std::min<std::size_t>(2048, s.size() - i)));
    EXPECT_EQ(s, whole);

    Limiter later(kRate, 2, kCeiling);
    std::vector<float> loud = sum(sine(0.8f, 220, 0.3f), sine(0.8f, 220, 0.3f));
    later.process(loud);
    EXPECT_LT(later.gain(), 0.7f);
    std::vector<float> quiet = sine(0.3f, 220, 0.75f);
    later.process(quiet);
    EXPECT_GT(later.gain(), 0.99f);
}

}  // namespace
}  // namespace hg::sdl
