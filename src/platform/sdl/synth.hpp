#pragma once
// The game's own sound synthesiser: short retro effects and two music loops,
// made from the parameters in assets/sounds.json on a thread of their own once the
// first frame is on the screen, so that neither the first frame nor any other waits
// for them. Output is mono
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
#include <map>
#include <memory>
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
    // Reads and checks every clip; none is made yet. `source` names the data in
    // messages. Throws SoundDataError.
    static SoundBank parse(const std::string& text, const std::string& source);
    static SoundBank load(const std::string& path);
    SoundBank();
    ~SoundBank();  // stops the making after the clip in hand
    SoundBank(SoundBank&&) noexcept;
    SoundBank& operator=(SoundBank&&) noexcept;

    int sampleRate() const { return rate_; }
    // Makes the clips on a thread of their own, at a low priority, the loops first: they
    // take longest and nothing waits for them. Until it reaches a clip, the clip is made
    // when first wanted. In a page, which has no threads, every clip is made when first wanted.
    void startMaking();
    // A clip by name, made now if it is not made yet (even while the making thread has it in
    // hand: a frame never waits for that thread); null for an unknown name.
    const Clip* find(const std::string& name) const;
    // The same without waiting or making: null too while the clip is not made yet
    // (in a page it is made now).
    const Clip* findReady(const std::string& name) const;
    // A music loop not made yet: it takes a while, so its player should not wait for it.
    bool makingLoop(const std::string& name) const;
    // Every clip (each made now if it is not made yet).
    const std::map<std::string, Clip>& clips() const;

private:
    struct Workshop;  // the clips to make, shared with the thread that makes them
    int rate_ = 44100;
    // Only the thread that reads the bank moves a made clip from the workshop to here.
    mutable std::map<std::string, Clip> clips_;
    std::unique_ptr<Workshop> shop_;
};

// Playback at `pitch` times the speed: the result is 1 / pitch as long and sounds
// pitch times higher. Linear interpolation.
std::vector<float> resample(const std::vector<float>& samples, float pitch);

}  // namespace hg::sdl
