#include "game/presentation/cross_fade_sount_scene0.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {
constexpr float kFadeStep = 0.1f;
}

void CrossFadeSountScene0::onCreate() { object().setPersistent(true); }

void CrossFadeSountScene0::OnChangeScate() { start(fadeStep()); }

Routine CrossFadeSountScene0::fadeStep() {
    co_await wait(timeCrossFade);
    GameObject* music = scene().get(AudioSourceScene0);
    // The music may already be gone (removed by another fade or by the scene): nothing left to fade.
    if (!music || music->removing() || !music->audio) co_return;
    const float volume = std::clamp(music->audio->volume - kFadeStep, 0.0f, 1.0f);
    music->setVolume(volume);
    if (volume == 0.0f) {
        // Removing an object leaves its track to the audio device: stop it first.
        music->stopTrack();
        music->remove();
        co_return;
    }
    OnChangeScate();
}

}  // namespace hg::game
