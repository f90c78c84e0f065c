#include "game/presentation/cross_fade_sount_scene0.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {
namespace {
constexpr float kFadeStep = 0.1f;
}

void CrossFadeSountScene0::onCreate() { object().setPersistent(true); }

void CrossFadeSountScene0::OnChangeScate() { start(fadeStep()); }

Routine CrossFadeSountScene0::fadeStep() {
    // Counted frame by frame instead of one wait: the music lives on into the next
    // scene, whose clock starts again from zero, and a wait reckoned on the old
    // scene's clock would hold the fade for as long as the old scene had run.
    double waited = 0.0;
    do {
        co_await nextFrame();
        waited += static_cast<double>(engine().unscaledDeltaTime()) * engine().timeScale();
    } while (waited + 1e-6 < timeCrossFade);
    GameObject* music = scene().get(AudioSourceScene0);
    // The music may already be gone (removed by another fade or by the scene): nothing left to fade.
    if (!music || music->removing() || !music->audio) co_return;
    const float volume = std::clamp(music->audio->volume - kFadeStep, 0.0f, 1.0f);
    music->audio->volume = volume;
    engine().audio().setTrackVolume(reinterpret_cast<std::uintptr_t>(music), volume);
    if (volume == 0.0f) {
        // Removing an object leaves its track to the audio device: stop it first.
        music->stopTrack();
        music->remove();
        co_return;
    }
    OnChangeScate();
}

}  // namespace hg::game
