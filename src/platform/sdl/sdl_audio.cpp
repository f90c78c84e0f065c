/*
 * Turns clips from a sound bank into chunks in the opened device's format and plays them through
 * SDL_mixer. One-shots take whatever unreserved channel is free, while each track holds a reserved
 * channel under its source until it is stopped or displaced. A track whose loop is still being
 * made waits in a list that update() must be called regularly to drain. The mixed output then
 * passes through a DC blocker and a limiter on the audio thread, when the device takes float
 * samples. If the device did not open, requests to play do nothing.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace hg::sdl {
namespace {

// Tracks (music, looping sources) get reserved channels so one-shots never take them.
constexpr int kTrackChannels = 8;
// Enough one-shots for a crowd: a volley of hits, shots and deaths in one moment.
constexpr int kChannels = 64;

// Clamping also keeps a negative out: SDL_mixer takes a volume below zero as a query and changes
// nothing. 0.5 gives 64 of 128.
int mixVolume(float linear) { return static_cast<int>(std::lround(std::clamp(linear, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// `len` counts bytes, so 8192 bytes are 2048 floats, or 1024 stereo frames.
void SDLCALL master(void* audio, Uint8* stream, int len) {
    static_cast<SdlAudio*>(audio)->master(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float)));
}

}  // namespace

SdlAudio::SdlAudio(SoundBank bank, std::string& error) : bank_(std::move(bank)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return;
    }
    // Float samples: the mixer sums them without clamping, and the limiter brings a loud
    // moment under full scale before the device's format clips it.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may differ from what was asked for, so chunks are converted to the values read
    // back here.
    Mix_QuerySpec(&rate_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kTrackChannels);
    // The callback reads the stream as floats, so it is set only for that format, and after both
    // processors exist because the audio thread may call it at once.
    if (format_ == AUDIO_F32SYS) {
        dcBlocker_ = std::make_unique<DcBlocker>(rate_, channels_);
        limiter_ = std::make_unique<Limiter>(rate_, channels_);
        Mix_SetPostMix(sdl::master, this);
    }
    open_ = true;
}

// The limiter runs last, so nothing after it can raise a peak again.
void SdlAudio::master(std::span<float> samples) {
    dcBlocker_->process(samples);
    limiter_->process(samples);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // The callback goes first, as it uses this object; channels halt before the chunks they play
    // are freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Pitch is keyed in hundredths from 10 to 400, so 1.004 and 1.0 share one chunk. The chunk stays
// owned by `sounds_` until destruction; a failure is not stored, so the next call tries again.
Mix_Chunk* SdlAudio::chunk(const std::string& clip, float pitch) {
    if (!open_) return nullptr;
    const int hundredths = std::clamp(static_cast<int>(std::lround(pitch * 100.0f)), 10, 400);
    const auto key = std::make_pair(clip, hundredths);
    if (const auto it = sounds_.find(key); it != sounds_.end()) return it->second->chunk;
    // An effect wanted before it is made (a tap in the first instant) is made now or
    // waited for: it is quick to make and cannot start late. Music loops are not waited
    // for (playTrack).
    const Clip* source = bank_.find(clip);
    if (!source || source->samples.empty()) return nullptr;

    std::vector<float> mono = hundredths == 100 ? source->samples : resample(source->samples, static_cast<float>(hundredths) / 100.0f);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, bank_.sampleRate(), format_, static_cast<Uint8>(channels_), rate_) < 0)
        return nullptr;
    auto sound = std::make_unique<Sound>();
    cvt.len = static_cast<int>(mono.size() * sizeof(float));
    // The conversion works in place and needs room for its largest stage: 1000 mono floats are
    // 4000 bytes, and going to stereo doubles that to 8000.
    sound->data.resize(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(sound->data.data(), mono.data(), static_cast<std::size_t>(cvt.len));
    cvt.buf = sound->data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    sound->data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into `data` without copying it, so `data` must not be resized from here on.
    sound->chunk = Mix_QuickLoad_RAW(sound->data.data(), static_cast<Uint32>(sound->data.size()));
    if (!sound->chunk) return nullptr;
    Mix_Chunk* out = sound->chunk;
    sounds_.emplace(key, std::move(sound));
    return out;
}

void SdlAudio::playOnce(std::uintptr_t source, const std::string& clip, float pitch, float volume) {
    Mix_Chunk* c = chunk(clip, pitch);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, 0);
    // With all 56 unreserved channels busy the sound is dropped.
    if (channel < 0) return;
    Mix_Volume(channel, mixVolume(volume));
    // An entry outlives its sound and is overwritten when the channel is used again.
    oneShotSources_[channel] = source;
}

void SdlAudio::stopOneShots(std::uintptr_t source) {
    for (auto it = oneShotSources_.begin(); it != oneShotSources_.end();) {
        if (it->second != source) {
            ++it;
            continue;
        }
        Mix_HaltChannel(it->first);
        it = oneShotSources_.erase(it);
    }
}

int SdlAudio::trackChannel(std::uintptr_t source) {
    if (const auto it = tracks_.find(source); it != tracks_.end()) return it->second;
    for (int channel = 0; channel < kTrackChannels; ++channel) {
        const bool taken = std::any_of(tracks_.begin(), tracks_.end(), [&](const auto& t) { return t.second == channel; });
        if (!taken) return tracks_[source] = channel;
    }
    // Every reserved channel is held: the oldest-held source gives its channel up.
    const auto oldest = tracks_.begin();
    const int channel = oldest->second;
    tracks_.erase(oldest);
    return tracks_[source] = channel;
}

void SdlAudio::playTrack(std::uintptr_t source, const std::string& clip, bool loop, float pitch, float volume) {
    if (!open_) return;
    waiting_.erase(source);
    if (bank_.makingLoop(clip)) {
        // The frame goes on; the track starts at the first frame its loop is ready.
        stopTrack(source);
        // Stored after stopTrack, which would erase it.
        waiting_[source] = {clip, loop, pitch, volume};
        return;
    }
    Mix_Chunk* c = chunk(clip, pitch);
    if (!c) {
        stopTrack(source);
        return;
    }
    const int channel = trackChannel(source);
    // Silenced before the volume changes, so the old sound is never heard at the new level.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixVolume(volume));
    Mix_PlayChannel(channel, c, loop ? -1 : 0);
}

void SdlAudio::setTrackVolume(std::uintptr_t source, float volume) {
    // A waiting track then starts at the latest volume.
    if (const auto it = waiting_.find(source); it != waiting_.end()) it->second.volume = volume;
    if (const auto it = tracks_.find(source); it != tracks_.end()) Mix_Volume(it->second, mixVolume(volume));
}

void SdlAudio::stopTrack(std::uintptr_t source) {
    waiting_.erase(source);
    const auto it = tracks_.find(source);
    if (it == tracks_.end()) return;
    Mix_HaltChannel(it->second);
    tracks_.erase(it);
}

void SdlAudio::update() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (bank_.makingLoop(it->second.clip)) {
            ++it;
            continue;
        }
        // Copied because the erase destroys the entry. playTrack's own erase then finds nothing,
        // which leaves `it` valid.
        const auto [source, track] = *it;
        it = waiting_.erase(it);
        playTrack(source, track.clip, track.loop, track.pitch, track.volume);
    }
}

void SdlAudio::pause(bool paused) {
    background_ = paused;
    applyPause();
}

void SdlAudio::hold(bool held) {
    held_ = held;
    applyPause();
}

// Two independent reasons to pause: clearing `background_` while `held_` is still set keeps
// everything paused.
void SdlAudio::applyPause() {
    if (!open_) return;
    if (background_ || held_)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudio::setMasterVolume(float linear) {
    if (open_) Mix_MasterVolume(mixVolume(linear));
}

}  // namespace hg::sdl
