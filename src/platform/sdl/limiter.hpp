#pragma once
// The mix's output stage: a high-pass that takes out the constant offset some voices
// carry (it used headroom for nothing and made the loud moments lopsided), then a
// limiter that keeps the mixed sound under full scale. Where the voices of a loud
// moment add up past it (the home's crash over the music and the crowd's hits), the
// whole mix is turned down a moment before the loud part arrives and comes back
// smoothly, instead of being clipped into a crackle or flattened on the ceiling.
// Below the ceiling the sound passes untouched, only a look-ahead's time later.
#include <span>
#include <vector>

namespace hg::sdl {

// First-order high-pass per channel, well under anything audible.
class DcBlocker {
public:
    DcBlocker(int sampleRate, int channels, float cornerHertz = 12.0f);
    void process(std::span<float> samples);

private:
    int channels_;
    float pole_;
    std::vector<float> lastIn_, lastOut_;
};

class Limiter {
public:
    Limiter(int sampleRate, int channels, float ceiling = 0.95f, float releaseSeconds = 0.15f,
            float lookAheadSeconds = 0.0015f);
    // Interleaved frames of float samples, in place; the gain and the look-ahead's
    // frames carry over from call to call.
    void process(std::span<float> samples);
    float gain() const { return gain_; }
    int lookAheadFrames() const { return lookAhead_; }

private:
    int channels_;
    float ceiling_;
    float release_;  // share of the way back to full gain, per frame
    float attack_;   // share of the way down to the gain a coming peak needs, per frame
    int lookAhead_;  // frames a sample waits before it leaves
    float gain_ = 1.0f;
    std::vector<float> delay_;   // lookAhead_ frames, interleaved, as a ring
    std::vector<float> needed_;  // per waiting frame: the gain that keeps it under the ceiling
    int at_ = 0;                 // the ring's oldest frame
};

}  // namespace hg::sdl
