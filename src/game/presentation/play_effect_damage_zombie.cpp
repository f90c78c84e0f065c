/*
 * Plays a random hit or death clip, each on its own source, and records the list's size and the
 * drawn index.
 */
#include "game/presentation/play_effect_damage_zombie.hpp"

namespace hg::game {

void PlayEffectDamageZombie::ApZombieHitEffect() {
    audioCountHit = static_cast<int>(ZombieHitEffect.size());
    const int id = playRandom(AudioSoureceMy, ZombieHitEffect, kVariedPitch);
    // An empty list yields -1, so the previous index stays.
    if (id >= 0) audioIdHit = id;
}

void PlayEffectDamageZombie::ApZombieDestroyEffect() {
    audioCountDestroy = static_cast<int>(ZombieDestroyEffect.size());
    const int id = playRandom(APDeathEffect, ZombieDestroyEffect, kVariedPitch);
    if (id >= 0) audioIdDestroy = id;
}

}  // namespace hg::game
