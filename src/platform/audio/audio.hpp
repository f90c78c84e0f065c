#pragma once
// Audio as the engine sees it: an output device (SDL mixer, or a recorder when
// headless) and a mixer with one exposed volume parameter in decibels.
#include <cstdint>
#include <string>

namespace hg {

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A clip played once by a source (id), layered over whatever else plays.
    virtual void playOnce(std::uintptr_t source, const std::string& clip, float pitch, float volume) = 0;
    // The one-shots of a source still playing end now: they end with the object that plays them.
    virtual void stopOneShots(std::uintptr_t source) = 0;
    // The track of one source (id): playing it again restarts it.
    virtual void playTrack(std::uintptr_t source, const std::string& clip, bool loop, float pitch, float volume) = 0;
    virtual void setTrackVolume(std::uintptr_t source, float volume) = 0;
    virtual void stopTrack(std::uintptr_t source) = 0;
    virtual void setMasterVolume(float linear) = 0;  // 0..1
    // Everything playing holds still while an ad is on screen, and goes on after.
    virtual void hold(bool held) = 0;
};

// Decibels to a linear gain: 0 dB is full volume, -80 dB silence.
float decibelsToGain(float db);

class Mixer {
public:
    explicit Mixer(AudioOut& out) : out_(out) {}
    // The name of the one exposed parameter comes from scene data.
    void expose(std::string name) { exposed_ = std::move(name); }
    const std::string& exposed() const { return exposed_; }
    // False when the name is not the exposed parameter.
    bool setFloat(const std::string& name, float db);
    bool getFloat(const std::string& name, float& db) const;

private:
    AudioOut& out_;
    std::string exposed_ = "MasterVolume";
    float db_ = 0.0f;
};

}  // namespace hg
