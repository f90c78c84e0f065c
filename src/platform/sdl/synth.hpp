#pragma once
// The game's own sound synthesiser: short retro effects and two music loops,
// made at start-up from the parameters in assets/sounds.json (in the background,
// so that the first frame never waits for them). Output is mono
// float samples in [-1, 1] at the bank's sample rate; the same data always makes
// the same samples.
//
// An effect: {"wave": "square" | "saw" | "sine" | "triangle" | "noise",
//             "duty": 0.5,            square waves: fraction of the period that is high
//             "attack": 0, "sustain": 0.1, "decay": 0.2,   seconds; the clip lasts their sum
//             "frequency": 440,       Hz at the start (for noise: how often a new random value is drawn)
//             "slide": 0,             octaves per second (negative falls)
//             "minFrequency": 20,     Hz; the slide never goes below
//             "vibrato": {"depth": 0.0, "speed": 6},   depth as a fraction of the frequency, speed in Hz
//             "arpeggio": {"step": 0.05, "ratios": [1, 1.25, 1.5]},  frequency multiplier per step, the last one held
//             "lowpass": 0,           Hz; 0 leaves the sound unfiltered
//             "volume": 0.5}
// A music loop: {"bpm": 120, "stepsPerBeat": 4, "volume": 0.8,
//                "voices": [{"wave": ..., "duty": ..., "volume": ..., "attack": ..., "decay": ...,
//                            "sustain": level 0..1, "release": ..., "vibrato": {...},
//                            "notes": "C3 - . E3 | G3 ..."} ,
//                           {"drums": "k . h . s . h .", "volume": ...}]}
// Note tokens, one per step: a note name (C4, D#3, Bb2), "-" holds the previous note,
// "." is a rest, "|" is only a bar line for the reader. Drum tokens: any of k (kick),
// s (snare), h (closed hat), o (open hat) together, or ".". A voice shorter than the
// loop repeats; its length must divide the loop's.
#include <cstddef>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace hg::sdl {

// Bad sound data: the message names the file, the place in it and the problem.
struct SoundDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Clip {
    std::vector<float> samples;
    bool music = false;  // a loop, played as a track
};

class SoundBank {
public:
    // Reads and checks every clip, and starts making them in the background. `source`
    // names the data in messages. Throws SoundDataError.
    static SoundBank parse(const std::string& text, const std::string& source);
    static SoundBank load(const std::string& path);

    int sampleRate() const { return rate_; }
    // A clip by name, waiting for it if it is still being made; null for an unknown name.
    const Clip* find(const std::string& name) const;
    // The same without waiting: null too while the clip is being made.
    const Clip* findReady(const std::string& name) const;
    // A music loop still being made: it takes a while, so its player should not wait for it.
    bool makingLoop(const std::string& name) const;
    // Every clip (waits for them all).
    const std::map<std::string, Clip>& clips() const;

private:
    int rate_ = 44100;
    // Only the thread that reads the bank moves a finished clip from one to the other.
    mutable std::map<std::string, Clip> clips_;
    struct Making {
        std::shared_future<Clip> clip;
        bool music;
    };
    mutable std::map<std::string, Making> making_;
};

// Playback at `pitch` times the speed: the result is 1 / pitch as long and sounds
// pitch times higher. Linear interpolation.
std::vector<float> resample(const std::vector<float>& samples, float pitch);

}  // namespace hg::sdl
