/*
 * Two separate scene handlers: one plays a random clip through another object, the other places a
 * blood template here with zero rotation.
 */
#include "game/presentation/spot_blood.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void SpotBlood::PlayEffectDamageZombie() {
    // Returns before the draw, so an empty list leaves audioId unchanged.
    if (effectDamadeZombie.empty()) return;
    audioId = engine().random().rangeInt(static_cast<int>(effectDamadeZombie.size()));
    if (GameObject* source = scene().get(AudioSoureceMy))
        source->playOneShot(effectDamadeZombie[static_cast<std::size_t>(audioId)]);
}

void SpotBlood::SpawnSpotBlood() {
    if (SpotBloodObj) scene().instantiate(SpotBloodObj, object().position(), 0.0f);
}

}  // namespace hg::game
