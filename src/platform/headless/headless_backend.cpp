/*
 * Stands in for a sound device by keeping books: a short log of what was started, running totals
 * per clip, and what each source still has sounding.
 */
#include "platform/headless/headless_backend.hpp"

namespace hg {

void RecordingAudio::record(const PlayedSound& sound) {
    played_.push_back(sound);
    // Only the log is trimmed: the 1025th sound pushes out the first, which timesPlayed still
    // counts.
    if (played_.size() > kKept) played_.pop_front();
    ++counts_[sound.clip];
}

std::size_t RecordingAudio::timesPlayed(const std::string& clip) const {
    const auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void RecordingAudio::playOnce(std::uintptr_t source, const std::string& clip, float pitch, float volume) {
    record({clip, pitch, volume, false});
    ++oneShots_[source][clip];
}

void RecordingAudio::playTrack(std::uintptr_t source, const std::string& clip, bool loop, float pitch, float volume) {
    // A source holds one track, so a new one replaces the old; the log keeps both.
    tracks_[source] = {clip, pitch, volume, true, loop};
    record({clip, pitch, volume, true, loop});
}

std::vector<PlayedSound> RecordingAudio::tracks() const {
    std::vector<PlayedSound> out;
    for (const auto& [source, track] : tracks_) out.push_back(track);
    return out;
}

std::size_t RecordingAudio::oneShotsPlaying(const std::string& clip) const {
    std::size_t n = 0;
    for (const auto& [source, clips] : oneShots_)
        if (const auto it = clips.find(clip); it != clips.end()) n += it->second;
    return n;
}

void RecordingAudio::setTrackVolume(std::uintptr_t source, float volume) {
    const auto it = tracks_.find(source);
    // Only the running track changes; its log entry keeps the starting volume.
    if (it != tracks_.end()) it->second.volume = volume;
}

}  // namespace hg
