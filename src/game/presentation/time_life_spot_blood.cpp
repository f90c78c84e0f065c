/*
 * Starts one routine per spot, which waits, fades the spot and then removes it.
 */
#include "game/presentation/time_life_spot_blood.hpp"

#include "game/scene_names.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {
// The fade animation's length.
constexpr double kFadeSeconds = 2.0;
}  // namespace

void TimeLifeSpotBlood::onFirstFrame() {
    // Replaces any reference the scene set, and comes before start because the routine reads it.
    animationInvisible = ObjectRef{object().handle()};
    start(fadeAndRemove());
}

Routine TimeLifeSpotBlood::fadeAndRemove() {
    co_await wait(timeLifeSpotBlood);
    if (GameObject* spot = scene().get(animationInvisible)) spot->playAnimation(triggers::animationInvisible);
    co_await wait(kFadeSeconds);
    object().remove();
}

}  // namespace hg::game
