#pragma once
// The game's sound on SDL2_mixer. Clips come from the synthesised sound bank;
// one-shots layer on free channels, each source's track keeps a channel of its
// own, and a pitch plays a resampled copy of the clip (made once per clip and
// pitch, to the hundredth). Without an audio device everything stays silent.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/sdl/limiter.hpp"
#include "platform/sdl/synth.hpp"

struct Mix_Chunk;

namespace hg::sdl {

class SdlAudio final : public AudioOut {
public:
    // Opens the audio device for the bank; when there is none, `error` says why and the audio is silent.
    SdlAudio(SoundBank bank, std::string& error);
    // Silent audio, for a machine without sound or a bank that failed to load.
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool silent() const { return !open_; }
    // Everything playing holds still while the game is in the background.
    void pause(bool paused);
    // Once a frame: starts the tracks asked for while their loop was still being made.
    void update();
    // Starts making the bank's clips in the background (SoundBank::startMaking); silent, it makes none.
    void startMaking() {
        if (open_) bank_.startMaking();
    }

    // The mixed stream's last stage, in the audio thread: the offset out, then the limiter.
    void master(std::span<float> samples);

    void playOnce(std::uintptr_t source, const std::string& clip, float pitch, float volume) override;
    void stopOneShots(std::uintptr_t source) override;
    void playTrack(std::uintptr_t source, const std::string& clip, bool loop, float pitch, float volume) override;
    void setTrackVolume(std::uintptr_t source, float volume) override;
    void stopTrack(std::uintptr_t source) override;
    void setMasterVolume(float linear) override;
    void hold(bool held) override;

private:
    struct Sound {
        std::vector<std::uint8_t> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Track {
        std::string clip;
        bool loop;
        float pitch;
        float volume;
    };
    Mix_Chunk* chunk(const std::string& clip, float pitch);
    int trackChannel(std::uintptr_t source);
    void applyPause();

    SoundBank bank_;
    bool open_ = false;
    int rate_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    std::unique_ptr<DcBlocker> dcBlocker_;  // on the mixed stream, in the audio thread
    std::unique_ptr<Limiter> limiter_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Sound>> sounds_;  // by clip and pitch in hundredths
    std::map<std::uintptr_t, int> tracks_;  // source -> reserved channel
    std::map<std::uintptr_t, Track> waiting_;  // source -> a track whose loop is still being made
    std::map<int, std::uintptr_t> oneShotSources_;  // one-shot channel -> the source that last played on it
    // Two reasons to hold the sound: the game in the background, an ad on screen.
    bool background_ = false;
    bool held_ = false;
};

}  // namespace hg::sdl
