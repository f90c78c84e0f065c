#include "platform/sdl/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hg::sdl {

DcBlocker::DcBlocker(int sampleRate, int channels, float cornerHertz)
    : channels_(std::max(1, channels)),
      pole_(std::exp(-2.0f * 3.14159265f * cornerHertz / static_cast<float>(std::max(1, sampleRate)))),
      lastIn_(static_cast<std::size_t>(channels_), 0.0f),
      lastOut_(static_cast<std::size_t>(channels_), 0.0f) {}

void DcBlocker::process(std::span<float> samples) {
    const auto step = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i + step <= samples.size(); i += step)
        for (std::size_t c = 0; c < step; ++c) {
            const float x = samples[i + c];
            lastOut_[c] = x - lastIn_[c] + pole_ * lastOut_[c];
            lastIn_[c] = x;
            samples[i + c] = lastOut_[c];
        }
}

Limiter::Limiter(int sampleRate, int channels, float ceiling, float releaseSeconds, float lookAheadSeconds)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(std::max(1, sampleRate))))),
      lookAhead_(std::max(1, static_cast<int>(std::lround(lookAheadSeconds * static_cast<float>(std::max(1, sampleRate)))))),
      delay_(static_cast<std::size_t>(lookAhead_ * channels_), 0.0f),
      needed_(static_cast<std::size_t>(lookAhead_), 1.0f) {
    // Most of the way down within the look-ahead: a fifth of it per time constant.
    attack_ = 1.0f - std::exp(-5.0f / static_cast<float>(lookAhead_));
}

void Limiter::process(std::span<float> samples) {
    const auto step = static_cast<std::size_t>(channels_);
    const auto frames = static_cast<std::size_t>(lookAhead_);
    for (std::size_t i = 0; i + step <= samples.size(); i += step) {
        // The new frame joins the look-ahead; the oldest leaves it now.
        const std::size_t slot = static_cast<std::size_t>(at_);
        float peak = 0.0f;
        for (std::size_t c = 0; c < step; ++c) {
            std::swap(samples[i + c], delay_[slot * step + c]);
            peak = std::max(peak, std::abs(delay_[slot * step + c]));
        }
        needed_[slot] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        at_ = static_cast<int>((slot + 1) % frames);
        // The lowest gain any waiting frame needs: the gain glides down to it while
        // the loud frame is on its way, and comes back slowly once it has gone.
        const float target = *std::min_element(needed_.begin(), needed_.end());
        if (target < gain_)
            gain_ += (target - gain_) * attack_;
        else
            gain_ = std::min(target, gain_ + (1.0f - gain_) * release_);
        // The frame leaving now never passes the ceiling, whatever the glide left over.
        float out = 0.0f;
        for (std::size_t c = 0; c < step; ++c) out = std::max(out, std::abs(samples[i + c]));
        const float g = out * gain_ > ceiling_ ? ceiling_ / out : gain_;
        for (std::size_t c = 0; c < step; ++c) samples[i + c] *= g;
    }
}

}  // namespace hg::sdl
