#include "platform/sdl/limiter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hg::sdl {

Limiter::Limiter(int sampleRate, int channels, float ceiling, float releaseSeconds)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(std::max(1, sampleRate))))) {}

void Limiter::process(std::span<float> samples) {
    const auto step = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i + step <= samples.size(); i += step) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < step; ++c) peak = std::max(peak, std::abs(samples[i + c]));
        gain_ += (1.0f - gain_) * release_;
        // No look-ahead: the frame that would pass the ceiling sets the gain itself,
        // so no sample ever does.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (std::size_t c = 0; c < step; ++c) samples[i + c] *= gain_;
    }
}

}  // namespace hg::sdl
