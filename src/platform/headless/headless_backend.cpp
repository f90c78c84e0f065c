#include "platform/headless/headless_backend.hpp"

namespace hg {

void RecordingAudio::playOnce(const std::string& clip, float pitch, float volume) {
    played_.push_back({clip, pitch, volume, false});
}

void RecordingAudio::playTrack(std::uintptr_t source, const std::string& clip, bool, float pitch, float volume) {
    tracks_[source] = {clip, pitch, volume, true};
    played_.push_back({clip, pitch, volume, true});
}

void RecordingAudio::setTrackVolume(std::uintptr_t source, float volume) {
    const auto it = tracks_.find(source);
    if (it != tracks_.end()) it->second.volume = volume;
}

}  // namespace hg
