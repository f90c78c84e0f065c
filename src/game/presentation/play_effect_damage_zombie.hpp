#pragma once
// "APeffectDamageZombie": the sounds of ordinary enemies. Hits and deaths draw one
// clip of their list and a pitch, each on its own source, so a burst of hits never
// sounds like one clip repeated; the bomb shares the hit source and plays at
// whatever pitch the last hit or shot left there.
#include <string>
#include <vector>

#include "game/presentation/sound_players.hpp"

namespace hg::game {

class PlayEffectDamageZombie final : public SoundPlayer {
    HG_BEHAVIOUR(PlayEffectDamageZombie);
    ObjectRef AudioSoureceMy;  // hits, shots and the bomb
    ObjectRef APDeathEffect;   // deaths
    std::vector<std::string> ZombieHitEffect;
    std::vector<std::string> ZombieDestroyEffect;
    std::string ZombueBombEffect;
    std::string ZombieShotEffect;
    int audioCountHit = 0;
    int audioIdHit = 0;
    int audioCountDestroy = 0;
    int audioIdDestroy = 0;

    void ApZombieHitEffect();
    void ApZombieDestroyEffect();
    void APExplosionBombSombie() { playPlain(AudioSoureceMy, ZombueBombEffect); }
    void APShotZombie() { playPitched(AudioSoureceMy, ZombieShotEffect, kVariedPitch); }

    static void describe(Describe<PlayEffectDamageZombie>& d) {
        d.FIELD(AudioSoureceMy)
            .FIELD(APDeathEffect)
            .FIELD(ZombieHitEffect)
            .FIELD(ZombieDestroyEffect)
            .FIELD(ZombueBombEffect)
            .FIELD(ZombieShotEffect)
            .FIELD(audioCountHit)
            .FIELD(audioIdHit)
            .FIELD(audioCountDestroy)
            .FIELD(audioIdDestroy)
            .HANDLER(ApZombieHitEffect)
            .HANDLER(ApZombieDestroyEffect)
            .HANDLER(APExplosionBombSombie)
            .HANDLER(APShotZombie);
    }
};

}  // namespace hg::game
