/*
 * Makes sounds out of JSON descriptions: short effects from one oscillator, and music loops mixed
 * from note and drum voices. SoundBank::parse walks the text with Reader and runs makeEffect or
 * makeMusic on each clip without an output, which checks the data and measures its length but
 * makes no samples. The checked data goes into a Workshop as jobs, and the same two functions
 * later run with an output, on the maker thread or in a caller that needs the clip sooner.
 * Finished clips move from the Workshop, under its mutex, into the bank's own map, and lookups are
 * answered from there. That map is read without the lock, so lookups on one bank belong to one
 * thread.
 */
#include "platform/sdl/synth.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <mutex>
#include <numbers>
#include <sstream>
#include <thread>

#include "platform/base/background.hpp"
#include "platform/loading/data_file.hpp"
#include "platform/core/registry.hpp"

namespace hg::sdl {
namespace {

using json = nlohmann::ordered_json;
constexpr double kTau = 2.0 * std::numbers::pi;

// Limits far above the game's own data (30 clips, loops of 135 steps and about ten
// seconds, half a minute of sound in all), so a broken or hostile file cannot
// take the memory and the start-up time of the game.
constexpr std::size_t kMaxClips = 256;
// Counted per voice, before any notes are read. Steps alone do not bound the time: 4096 steps at
// 20 bpm with one step a beat would last 12288 seconds, so the loop length has its own limit.
constexpr std::size_t kMaxSteps = 4096;
constexpr double kMaxLoopSeconds = 120.0;
// Checked against the running sum of effects and loops together, while parsing and before a sample
// buffer is allocated.
constexpr double kMaxBankSeconds = 300.0;

enum class Wave { Square, Saw, Sine, Triangle, Noise };

// A key in a message's path, cut short when it is long.
std::string shortName(const std::string& key) {
    // Keeps the text between the opening quote and the last quote mark. When quotedName's result
    // does not end in a quote, the key was cut, and "..." shows that in the path.
    const std::string quoted = quotedName(key);
    return quoted.substr(1, quoted.rfind('"') - 1) + (quoted.back() == '"' ? "" : "...");
}

// Reads one JSON value and names the place of every problem.
class Reader {
public:
    // Keeps pointers to the value and to the source name, not copies, so both must outlive the
    // Reader and those derived from it. Only the path is owned.
    Reader(const json& value, std::string path, const std::string& source)
        : j_(&value), path_(std::move(path)), source_(&source) {}

    // Being noreturn lets waveOf end in a call to it without a return value.
    [[noreturn]] void fail(const std::string& message) const {
        throw SoundDataError(*source_ + ": " + path_ + ": " + message);
    }
    const json& value() const { return *j_; }
    const std::string& path() const { return path_; }
    bool has(const char* key) const { return j_->is_object() && j_->contains(key); }
    // The value under a key; a missing key reads as null, which every typed read rejects.
    Reader child(const std::string& key) const {
        // Static because the Reader made from it keeps its address after this call returns.
        static const json null;
        return Reader(has(key.c_str()) ? j_->at(key) : null, path_ + "." + shortName(key), *source_);
    }
    Reader item(std::size_t i) const { return Reader(j_->at(i), path_ + "[" + std::to_string(i) + "]", *source_); }

    // An object holding only these keys.
    void object(std::initializer_list<const char*> keys) const {
        // Other reads use has(), which takes a non-object for one without keys, so this check is
        // what reports a wrong type instead of letting defaults fill in.
        if (!j_->is_object()) fail("expected an object");
        for (const auto& entry : j_->items()) {
            const std::string& key = entry.key();  // a named binding: clang 14 cannot capture a structured one
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
                child(key).fail("unknown key (known: " + join(keys) + ")");
        }
    }
    double number(double lo, double hi) const {
        // A key that is present but holds null is reported as missing too, since child() gives
        // null for both.
        if (!j_->is_number()) fail(j_->is_null() ? "missing, expected a number" : "expected a number");
        const double d = j_->get<double>();
        // Both ends are allowed. The ranges passed in also protect later arithmetic, such as
        // divisions by a time or a tempo.
        if (d < lo || d > hi) {
            std::ostringstream msg;
            msg << d << " is outside " << lo << " .. " << hi;
            fail(msg.str());
        }
        return d;
    }
    double number(const char* key, double fallback, double lo, double hi) const {
        // The fallback applies only when the key is absent and is not checked against the range. A
        // key holding null fails instead of taking the fallback.
        return has(key) ? child(key).number(lo, hi) : fallback;
    }
    std::string text() const {
        if (!j_->is_string()) fail(j_->is_null() ? "missing, expected a string" : "expected a string");
        return j_->get<std::string>();
    }

private:
    static std::string join(std::initializer_list<const char*> keys) {
        std::string out;
        for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
        return out;
    }

    const json* j_;
    std::string path_;
    const std::string* source_;
};

// The waveform has no default: a missing "wave" reads as null and text() rejects it.
Wave waveOf(const Reader& r) {
    const Reader w = r.child("wave");
    const std::string name = w.text();
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    w.fail("unknown waveform " + quotedName(name) + " (square, saw, sine, triangle, noise)");
}

// A small deterministic generator so noise is the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 up to just under 2, so
        // the result lies in [-1, 1): 0 gives -1 and 8388608 gives 0.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One oscillator: a phase in [0, 1) advanced by frequency / rate per sample.
class Oscillator {
public:
    // The first noise value is drawn here, because step() draws a new one only when the phase
    // wraps.
    Oscillator(Wave wave, double duty, std::uint32_t seed) : wave_(wave), duty_(duty), noise_(seed) { held_ = noise_.next(); }
    float step(double frequency, int rate) {
        // Read before the phase moves, so the first sample is at phase 0: 1 for a square, 0 for a
        // sine, -1 for a saw or triangle.
        const float out = value();
        phase_ += frequency / rate;
        if (phase_ >= 1.0) {
            // The frequency can exceed the rate, so more than one whole cycle may have to go: 0.75
            // + 20000 / 8000 = 3.25 leaves 0.25. Keeping the fraction holds the pitch exact.
            phase_ -= std::floor(phase_);
            // Noise changes value once a wrap, so the frequency sets how coarse it sounds. The
            // draw happens for the other waves too, where it has no effect.
            held_ = noise_.next();
        }
        return out;
    }

private:
    float value() const {
        switch (wave_) {
            // The duty is the share of the cycle spent at 1, and only the square wave uses it.
            case Wave::Square: return phase_ < duty_ ? 1.0f : -1.0f;
            case Wave::Saw: return static_cast<float>(2.0 * phase_ - 1.0);
            case Wave::Sine: return static_cast<float>(std::sin(kTau * phase_));
            case Wave::Triangle: return static_cast<float>(1.0 - 4.0 * std::abs(phase_ - 0.5));
            case Wave::Noise: return held_;
        }
        return 0.0f;
    }

    Wave wave_;
    double duty_;
    double phase_ = 0.0;
    Noise noise_;
    float held_ = 0.0f;
};

struct Vibrato {
    double depth = 0.0;
    double speed = 0.0;
    // A factor around 1 for the frequency. The depth is read as at most 1, so the factor stays
    // within 0 .. 2 and the oscillator never runs backwards.
    double at(double t) const { return 1.0 + depth * std::sin(kTau * speed * t); }
};

Vibrato vibratoOf(const Reader& r) {
    if (!r.has("vibrato")) return {};
    const Reader v = r.child("vibrato");
    v.object({"depth", "speed"});
    return {v.number("depth", 0.0, 0.0, 1.0), v.number("speed", 6.0, 0.0, 100.0)};
}

std::uint32_t seedOf(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a: each clip gets its own, fixed noise
    // The cast to an unsigned byte gives the same seed whether char is signed or not.
    for (const char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Checks an effect's data and gives its length in samples; with `out`, also makes them.
std::size_t makeEffect(const Reader& r, const std::string& name, int rate, Clip* out) {
    r.object({"wave", "duty", "attack", "sustain", "decay", "frequency", "slide", "minFrequency", "vibrato", "arpeggio",
              "lowpass", "volume"});
    const Wave wave = waveOf(r);
    const double duty = r.number("duty", 0.5, 0.01, 0.99);
    const double attack = r.number("attack", 0.0, 0.0, 10.0);
    const double sustain = r.number("sustain", 0.1, 0.0, 10.0);
    const double decay = r.number("decay", 0.2, 0.0, 10.0);
    const double frequency = r.child("frequency").number(1.0, 20000.0);
    const double slide = r.number("slide", 0.0, -100.0, 100.0);
    const double minFrequency = r.number("minFrequency", 20.0, 1.0, 20000.0);
    const double lowpass = r.number("lowpass", 0.0, 0.0, 20000.0);
    const double volume = r.number("volume", 0.5, 0.0, 1.0);
    const Vibrato vibrato = vibratoOf(r);
    // A step of 0 stands for no arpeggio. When one is given, its step is at least 0.001, so the
    // division by it below is sound.
    double arpStep = 0.0;
    std::vector<double> ratios{1.0};
    if (r.has("arpeggio")) {
        const Reader a = r.child("arpeggio");
        a.object({"step", "ratios"});
        arpStep = a.child("step").number(0.001, 10.0);
        const Reader list = a.child("ratios");
        if (!list.value().is_array() || list.value().empty()) list.fail("expected a list of numbers");
        ratios.clear();
        for (std::size_t i = 0; i < list.value().size(); ++i) ratios.push_back(list.item(i).number(0.01, 100.0));
    }
    const double length = attack + sustain + decay;
    // Each part may be 0 on its own, but not all three.
    if (length <= 0.0) r.fail("the clip has no length (attack + sustain + decay is 0)");

    const auto n = static_cast<std::size_t>(std::lround(length * rate));
    // The checking pass ends here. Failures from bad data must come before this point, because the
    // making pass swallows exceptions.
    if (!out) return n;
    Clip& clip = *out;
    clip.samples.resize(n);
    Oscillator osc(wave, duty, seedOf(name));
    // Weight of a one-pole low-pass: at 44100 samples a second, a cutoff of 1000 Hz gives about
    // 0.133. A weight of 1 makes the filter pass its input unchanged.
    const double alpha = lowpass > 0.0 ? 1.0 - std::exp(-kTau * lowpass / rate) : 1.0;
    double filtered = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The slide is in octaves a second: at -2 the pitch has halved after half a second. The
        // floor comes before arpeggio and vibrato, so those can still go below it, and it also
        // raises a starting frequency that is lower.
        double f = std::max(minFrequency, frequency * std::exp2(slide * t));
        // The last ratio holds once the list runs out. With a step of 0.05 and three ratios, t =
        // 0.12 picks index 2, and so does any later time.
        if (arpStep > 0.0) f *= ratios[std::min(ratios.size() - 1, static_cast<std::size_t>(t / arpStep))];
        f *= vibrato.at(t);
        double env = 1.0;
        // Neither division meets a zero: with no attack this test is never true, and with no decay
        // the last sample still falls before attack + sustain.
        if (t < attack) {
            env = t / attack;
        } else if (t >= attack + sustain) {
            const double x = 1.0 - (t - attack - sustain) / decay;
            env = x * x;  // a squared fall sounds like a struck thing dying away
        }
        filtered += alpha * (osc.step(f, rate) - filtered);
        // Oscillator, filter, envelope and volume each stay within -1 .. 1, so an effect needs no
        // clamp, unlike a loop where voices add up.
        clip.samples[i] = static_cast<float>(filtered * env * volume);
    }
    return n;
}

// Gives the MIDI number: C4 is 12 * 5 + 0 = 60 and A4 is 69. The token must not be empty, which
// tokensOf ensures by splitting on white space.
int midiOf(const std::string& token, const Reader& where) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, counted from C
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (letter < 'A' || letter > 'G') where.fail("bad note " + quotedName(token));
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    // Only a b after the letter is a flat, so "bb3" is B flat: 12 * 4 + 11 - 1 = 58. A flat C or
    // sharp B crosses the octave without special care, as the result is a plain sum.
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semi += token[i++] == '#' ? 1 : -1;
    if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i])))
        where.fail("bad note " + quotedName(token) + " (a letter, an optional # or b, an octave 0..9)");
    return 12 * (token[i] - '0' + 1) + semi;
}

std::vector<std::string> tokensOf(const Reader& r) {
    std::istringstream in(r.text());
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        if (t != "|") out.push_back(t);
    // Bar marks are not steps, so a text of bars alone fails too. Callers take remainders by the
    // step count and rely on it not being 0.
    if (out.empty()) r.fail("no steps");
    return out;
}

// Adds a sound into the loop, wrapping its tail round to the start so the loop joins seamlessly.
void mixInto(std::vector<float>& loop, std::size_t start, const std::vector<float>& sound, double gain) {
    // The remainder is taken for each sample, so a sound longer than the loop wraps more than
    // once. The loop must not be empty.
    for (std::size_t i = 0; i < sound.size(); ++i) loop[(start + i) % loop.size()] += static_cast<float>(sound[i] * gain);
}

// Draws one noise value a sample for every kind, even the kick, so the hits of a voice differ from
// each other but repeat exactly when made again in the same order.
std::vector<float> drum(char kind, int rate, Noise& noise) {
    const double length = kind == 'k' ? 0.25 : kind == 's' ? 0.2 : kind == 'h' ? 0.05 : 0.25;
    std::vector<float> out(static_cast<std::size_t>(length * rate));
    double phase = 0.0;
    double low = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double n = noise.next();
        low += 0.3 * (n - low);  // hats keep what this low-pass takes away: the hiss
        double v = 0.0;
        switch (kind) {
            case 'k':  // a sine whose pitch drops fast: the thump
                // Adding up the phase keeps the wave continuous while the pitch falls, from 155 Hz
                // at the start to about 50 Hz after a tenth of a second.
                phase += (45.0 + 110.0 * std::exp(-t * 30.0)) / rate;
                v = std::sin(kTau * phase) * std::exp(-t * 14.0);
                break;
            case 's':
                phase += 185.0 / rate;
                v = 0.6 * n * std::exp(-t * 22.0) + 0.5 * std::sin(kTau * phase) * std::exp(-t * 30.0);
                break;
            case 'h': v = 0.5 * (n - low) * std::exp(-t * 90.0); break;
            // The 'o' drum: the same hiss as 'h', but fading much more slowly (12 against 90).
            default: v = 0.4 * (n - low) * std::exp(-t * 12.0); break;
        }
        out[i] = static_cast<float>(v);
    }
    return out;
}

// The initial values are the defaults shapeOf falls back on for keys the voice leaves out.
struct NoteShape {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double volume = 0.3;
    double attack = 0.005;
    double decay = 0.15;   // seconds for the level to fall most of the way to sustain
    double sustain = 0.5;  // level held while the note is held
    double release = 0.03;
    Vibrato vibrato;
};

NoteShape shapeOf(const Reader& r) {
    r.object({"notes", "wave", "duty", "volume", "attack", "decay", "sustain", "release", "vibrato"});
    NoteShape s;
    s.wave = waveOf(r);
    s.duty = r.number("duty", s.duty, 0.01, 0.99);
    s.volume = r.number("volume", s.volume, 0.0, 1.0);
    // Attack, decay and release are each a divisor in note(), hence their lower limit of 0.001
    // instead of 0.
    s.attack = r.number("attack", s.attack, 0.001, 10.0);
    s.decay = r.number("decay", s.decay, 0.001, 10.0);
    s.sustain = r.number("sustain", s.sustain, 0.0, 1.0);
    s.release = r.number("release", s.release, 0.001, 10.0);
    s.vibrato = vibratoOf(r);
    return s;
}

std::vector<float> note(const NoteShape& s, double frequency, double held, int rate, std::uint32_t seed) {
    // The release is added after the held time, so a note's tail sounds over whatever follows it.
    std::vector<float> out(static_cast<std::size_t>((held + s.release) * rate));
    Oscillator osc(s.wave, s.duty, seed);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A straight rise, then an exponential fall towards the sustain level. With the defaults,
        // 0.15 s after the attack the level is 0.5 + 0.5 * 0.37, about 0.68.
        double env = t < s.attack ? t / s.attack : s.sustain + (1.0 - s.sustain) * std::exp(-(t - s.attack) / s.decay);
        // Scales whatever level the note has reached, so one released during its attack or decay
        // fades without a jump.
        if (t > held) env *= std::max(0.0, 1.0 - (t - held) / s.release);
        out[i] = static_cast<float>(osc.step(frequency * s.vibrato.at(t), rate) * env);
    }
    return out;
}

// Checks a loop's data and gives its length in samples; with `out`, also makes them (the slow part).
std::size_t makeMusic(const Reader& r, const std::string& name, int rate, Clip* out) {
    r.object({"bpm", "stepsPerBeat", "volume", "voices"});
    const double bpm = r.child("bpm").number(20.0, 400.0);
    const double stepsPerBeat = r.number("stepsPerBeat", 4.0, 1.0, 16.0);
    const double volume = r.number("volume", 0.8, 0.0, 1.0);
    const double stepTime = 60.0 / bpm / stepsPerBeat;
    const Reader voices = r.child("voices");
    if (!voices.value().is_array() || voices.value().empty()) voices.fail("expected a list of voices");

    struct Voice {
        Reader where;
        bool drums;
        std::vector<std::string> steps;
    };
    // The voices are split into steps first, because the longest one sets the loop length that the
    // checks and the mixing below depend on.
    std::vector<Voice> parsed;
    std::size_t loopSteps = 0;
    for (std::size_t v = 0; v < voices.value().size(); ++v) {
        const Reader voice = voices.item(v);
        const bool drums = voice.has("drums");
        parsed.push_back({voice, drums, tokensOf(voice.child(drums ? "drums" : "notes"))});
        loopSteps = std::max(loopSteps, parsed.back().steps.size());
        if (parsed.back().steps.size() > kMaxSteps)
            voice.child(drums ? "drums" : "notes")
                .fail(std::to_string(parsed.back().steps.size()) + " steps; a voice holds at most " + std::to_string(kMaxSteps));
    }
    if (static_cast<double>(loopSteps) * stepTime > kMaxLoopSeconds)
        r.fail("the loop lasts over " + std::to_string(static_cast<int>(kMaxLoopSeconds)) + " s");

    // Never 0: the shortest step, at 400 bpm with 16 steps a beat, is 75 samples at the lowest
    // rate of 8000. mixInto needs that for its remainder.
    const auto total = static_cast<std::size_t>(std::lround(static_cast<double>(loopSteps) * stepTime * rate));
    Clip unmade;
    Clip& clip = out ? *out : unmade;
    clip.music = true;
    if (out) clip.samples.assign(total, 0.0f);
    // Each step is rounded from the loop's start, so errors do not add up. At 130 bpm, four steps
    // a beat and 44100 Hz a step is 5088.46 samples, and step 2 starts at 10177, not at 2 * 5088.
    const auto sampleAt = [&](std::size_t step) { return static_cast<std::size_t>(std::lround(static_cast<double>(step) * stepTime * rate)); };
    for (std::size_t v = 0; v < parsed.size(); ++v) {
        const Voice& voice = parsed[v];
        const std::size_t n = voice.steps.size();
        // Shorter voices repeat to fill the loop and must come out even: in a loop of 64 steps, 16
        // play four times, while 24 are refused.
        if (loopSteps % n != 0)
            voice.where.fail(std::to_string(n) + " steps do not divide the loop's " + std::to_string(loopSteps));
        // The voice's index is added so that two noise voices in one clip do not play the same
        // noise.
        const std::uint32_t seed = seedOf(name) + static_cast<std::uint32_t>(v);
        if (voice.drums) {
            voice.where.object({"drums", "volume"});
            const double gain = voice.where.number("volume", 0.5, 0.0, 1.0);
            Noise noise(seed);
            for (std::size_t step = 0; step < loopSteps; ++step) {
                const std::string& token = voice.steps[step % n];
                if (token == ".") continue;
                // The letters of one token sound together on the step, so "kh" is a kick and a
                // hat.
                for (const char c : token) {
                    if (c != 'k' && c != 's' && c != 'h' && c != 'o')
                        voice.where.child("drums").fail("bad drum " + quotedName(token) + " (k, s, h, o together, or .)");
                    if (out) mixInto(clip.samples, sampleAt(step), drum(c, rate, noise), gain);
                }
            }
            continue;
        }
        const NoteShape shape = shapeOf(voice.where);
        const Reader notes = voice.where.child("notes");
        for (std::size_t step = 0; step < loopSteps; ++step) {
            const std::string& token = voice.steps[step % n];
            // A "-" is counted by the note before it, below. After a rest there is no such note,
            // and it stays silent.
            if (token == "." || token == "-") continue;
            const int midi = midiOf(token, notes);
            // The note has been checked by now, which is all the pass without an output needs.
            if (!out) continue;
            // Counts the "-" steps after the note, going past the voice's end to its start: "C4 -
            // - ." holds for 3 steps, and a leading "-" prolongs the last note. The limit n stops
            // a voice of one note and ties from counting for ever.
            std::size_t held = 1;
            while (held < n && voice.steps[(step + held) % n] == "-") ++held;
            const double frequency = 440.0 * std::exp2((midi - 69) / 12.0);
            mixInto(clip.samples, sampleAt(step), note(shape, frequency, static_cast<double>(held) * stepTime, rate, seed), shape.volume);
        }
    }
    // Scaled and clamped only after all voices are in, since the sum can pass 1 on the way: 1.5 at
    // volume 0.8 gives 1.2 and is cut to 1.
    for (float& x : clip.samples) x = std::clamp(static_cast<float>(x * volume), -1.0f, 1.0f);
    return total;
}

}  // namespace

// The clips still to make. The thread that makes them and the thread that reads the
// bank share it: a job is made outside the lock, so a reader can take a clip made
// before while another is being made. The making thread runs at a low priority, so
// that it never takes a core from a frame; a reader never waits for it: a clip it
// wants while the thread has it in hand, it makes itself, and the first made is kept
// (both are the same samples).
struct SoundBank::Workshop {
    // Keeps its own copy of the clip's JSON, because the parsed tree is gone once parse() returns.
    struct Job {
        json data;
        std::string where;
        bool music = false;
        enum class State { Waiting, Underway, Made } state = State::Waiting;
        Clip clip;
    };
    std::string source;
    int rate = 44100;
    std::map<std::string, Job> jobs;  // until the reader takes the clip
    std::vector<std::string> order;   // the loops first, each part in the data's order
    std::mutex mutex;
    bool stopping = false;
    std::thread maker;

    ~Workshop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        // Joined after the lock is released, as the maker needs the lock to finish. It looks at
        // `stopping` between clips, so this waits for the clip in hand.
        if (maker.joinable()) maker.join();
    }

    void makeAll() {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        std::unique_lock lock(mutex);
        // The lock is let go inside make(), but `order` does not change after parsing, so the loop
        // and its name stay valid. Jobs do vanish when taken, hence the lookup for each name.
        for (const std::string& name : order) {
            if (stopping) return;
            const auto it = jobs.find(name);
            if (it != jobs.end() && it->second.state == Job::State::Waiting) make(lock, name);
        }
    }

    // Called with the lock held, for a job not made yet; makes the clip without the lock,
    // from a copy of the job's data: the job may be taken meanwhile.
    void make(std::unique_lock<std::mutex>& lock, const std::string& name) {
        // This reference is good only until the unlock: afterwards a reader may erase the job.
        Job& job = jobs.at(name);
        job.state = Job::State::Underway;
        const json data = job.data;
        const std::string where = job.where;
        const bool music = job.music;
        lock.unlock();
        Clip clip;
        try {
            (music ? makeMusic : makeEffect)(Reader(data, where, source), name, rate, &clip);
        } catch (const std::exception&) {
            // The data was checked when read: only running out of memory gets here, and costs the clip.
        }
        lock.lock();
        // Looked up again because the lock was released. A job that is gone or already made means
        // the other thread was first, and this clip is dropped.
        const auto it = jobs.find(name);
        if (it == jobs.end() || it->second.state == Job::State::Made) return;
        it->second.clip = std::move(clip);
        // Set even when making threw, so the job is not tried again.
        it->second.state = Job::State::Made;
    }

    // Moves the clip into `into` once it is made; with `now`, makes it first.
    void collect(const std::string& name, bool now, std::map<std::string, Clip>& into) {
        std::unique_lock lock(mutex);
        auto it = jobs.find(name);
        if (it == jobs.end()) return;
        // A job under way counts as not made, so the caller makes a second copy instead of waiting
        // for the maker.
        if (now && it->second.state != Job::State::Made) {
            make(lock, name);
            it = jobs.find(name);
        }
        // Covers both a clip not ready yet, when `now` is false, and a job that has gone.
        if (it == jobs.end() || it->second.state != Job::State::Made) return;
        into[name] = std::move(it->second.clip);
        // Erasing the job marks the clip as taken: the maker skips it, and later lookups find it
        // in the bank's map.
        jobs.erase(it);
    }

    bool isLoop(const std::string& name) {
        const std::lock_guard lock(mutex);
        const auto it = jobs.find(name);
        return it != jobs.end() && it->second.music;
    }
};

// These are defined here because destroying the Workshop through its unique_ptr needs the complete
// type.
SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;
// Moving a bank leaves the Workshop at its address, so a maker thread already running keeps a
// valid pointer.
SoundBank::SoundBank(SoundBank&&) noexcept = default;
SoundBank& SoundBank::operator=(SoundBank&&) noexcept = default;

SoundBank SoundBank::parse(const std::string& text, const std::string& source) {
    json root;
    try {
        root = parseDataText(text, source);
    } catch (const DataFileError& e) {
        throw SoundDataError(e.what());
    }
    SoundBank bank;
    bank.shop_ = std::make_unique<Workshop>();
    Workshop& shop = *bank.shop_;
    shop.source = source;
    double seconds = 0.0;
    const Reader top(root, "sounds", source);
    top.object({"sampleRate", "effects", "music"});
    bank.rate_ = static_cast<int>(top.number("sampleRate", 44100, 8000, 96000));
    shop.rate = bank.rate_;
    // Held back while parsing, so that loops come first in the making order even though effects
    // are read first.
    std::vector<std::string> effects;
    for (const char* section : {"effects", "music"}) {
        if (!top.has(section)) continue;
        const bool music = section[0] == 'm';
        const Reader list = top.child(section);
        if (!list.value().is_object()) list.fail("expected an object of named clips");
        for (const auto& [name, value] : list.value().items()) {
            const Reader r(value, list.path() + "." + shortName(name), source);
            // Effects and loops share one set of names, since both end up in the same map.
            if (shop.jobs.count(name)) r.fail("the name is used twice");
            if (shop.jobs.size() == kMaxClips) r.fail("one clip too many: the sounds hold at most " + std::to_string(kMaxClips));
            // Every clip is checked now, without making a sample: making it is the slow part, and waits.
            seconds += static_cast<double>((music ? makeMusic : makeEffect)(r, name, bank.rate_, nullptr)) / bank.rate_;
            if (seconds > kMaxBankSeconds)
                r.fail("the sounds last over " + std::to_string(static_cast<int>(kMaxBankSeconds)) + " s in all");
            shop.jobs[name] = {value, r.path(), music};
            (music ? shop.order : effects).push_back(name);
        }
    }
    shop.order.insert(shop.order.end(), effects.begin(), effects.end());
    return bank;
}

SoundBank SoundBank::load(const std::string& path) {
    std::string text;
    try {
        text = readDataFile(path);
    } catch (const DataFileError& e) {
        throw SoundDataError(e.what());
    }
    return parse(text, path);
}

void SoundBank::startMaking() {
    if constexpr (kBackground == std::launch::async) {
        // A thread that has finished stays joinable until the Workshop goes, so a second call does
        // nothing. The thread gets the Workshop's address and not the bank's, because the bank may
        // be moved.
        if (shop_ && !shop_->maker.joinable()) shop_->maker = std::thread([shop = shop_.get()] { shop->makeAll(); });
    }
}

// May make the clip on the spot, which can take a while; null means the name is unknown. The
// pointer stays good as other clips arrive, because a std::map does not move its elements.
const Clip* SoundBank::find(const std::string& name) const {
    if (shop_) shop_->collect(name, true, clips_);
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const Clip* SoundBank::findReady(const std::string& name) const {
    // Null can also mean not made yet. Without background threads nothing would ever finish the
    // clip, so there it is made at once.
    if (shop_) shop_->collect(name, kBackground != std::launch::async, clips_);
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

// findReady comes first, so a loop just finished is taken over and no longer counts as being made.
// An unknown name or an effect gives false.
bool SoundBank::makingLoop(const std::string& name) const { return !findReady(name) && shop_ && shop_->isLoop(name); }

// Makes whatever is still missing before it returns, so it can take as long as all the remaining
// clips together.
const std::map<std::string, Clip>& SoundBank::clips() const {
    if (shop_)
        for (const std::string& name : shop_->order) find(name);
    return clips_;
}

// A higher pitch gives fewer samples: 2 halves the length. Empty input or a pitch of 0 or less
// returns the samples unchanged, which also avoids the division by zero.
std::vector<float> resample(const std::vector<float>& samples, float pitch) {
    if (samples.empty() || pitch <= 0.0f) return samples;
    const auto n = static_cast<std::size_t>(std::lround(static_cast<double>(samples.size()) / static_cast<double>(pitch)));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = static_cast<double>(i) * static_cast<double>(pitch);
        const auto k = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(k);
        // Blends the two samples around the position: at pitch 1.5, output 1 reads position 1.5,
        // halfway between samples 1 and 2. Past the end the last sample is repeated, which the
        // rounded-up length can call for.
        const float a = samples[std::min(k, samples.size() - 1)];
        const float b = samples[std::min(k + 1, samples.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * frac);
    }
    return out;
}

}  // namespace hg::sdl
