#include "game/presentation/sound_players.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void SoundPlayer::playPlain(ObjectRef source, const std::string& clip) {
    if (GameObject* s = scene().get(source)) s->playOneShot(clip);
}

void SoundPlayer::playPitched(ObjectRef source, const std::string& clip, PitchRange pitch) {
    GameObject* s = scene().get(source);
    if (!s) return;
    const float p = engine().random().range(pitch.low, pitch.high);
    // The pitch stays on the source: a later plain one-shot on it plays at this pitch too.
    if (s->audio) s->audio->pitch = p;
    s->playOneShot(clip);
}

int SoundPlayer::playRandom(ObjectRef source, const std::vector<std::string>& clips, PitchRange pitch) {
    if (clips.empty()) return -1;
    const int id = engine().random().rangeInt(static_cast<int>(clips.size()));
    playPitched(source, clips[static_cast<std::size_t>(id)], pitch);
    return id;
}

void ApBarrier_HomeEffect::ApBarrier_HomeEffectEvent() {
    audioCount = static_cast<int>(AudioClipBarrier_HomeEffect.size());
    const int id = playRandom(APBarrier_Home, AudioClipBarrier_HomeEffect, kVariedPitch);
    if (id >= 0) audioId = id;
}

// A delay of zero or less plays at the next frame.
Routine PlayerSoundCoin::playLater() {
    co_await wait(engine().random().range(randomRangeTime, -randomRangeTime));
    playPitched(SoundCoin, AudioClipCoin, kCoinPitch);
}

}  // namespace hg::game
