#pragma once
// Keeps the mixed sound under full scale. Where the voices of a loud moment add up past
// it (the home's crash over the music and the crowd's hits), the whole mix is turned
// down at once and comes back smoothly, instead of being clipped into a crackle. Below
// the ceiling the sound passes untouched.
#include <span>

namespace hg::sdl {

class Limiter {
public:
    Limiter(int sampleRate, int channels, float ceiling = 0.95f, float releaseSeconds = 0.15f);
    // Interleaved frames of float samples, in place; the gain carries over from call to call.
    void process(std::span<float> samples);
    float gain() const { return gain_; }

private:
    int channels_;
    float ceiling_;
    float release_;  // share of the way back to full gain, per frame
    float gain_ = 1.0f;
};

}  // namespace hg::sdl
