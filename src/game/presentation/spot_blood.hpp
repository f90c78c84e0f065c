#pragma once
// A blood spot maker for scene bindings: drops a spot where it stands and plays a
// random splat on another object's audio source.
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class SpotBlood : public Behaviour {
    HG_BEHAVIOUR(SpotBlood);
    TemplateRef SpotBloodObj;                     // the blood spot
    ObjectRef AudioSoureceMy;                     // whose audio source plays the sounds
    std::vector<std::string> effectDamadeZombie;  // the clips, one drawn per sound
    int audioId = 0;                              // the clip drawn last

    void PlayEffectDamageZombie();
    void SpawnSpotBlood();

    static void describe(Describe<Self>& d) {
        d.FIELD(SpotBloodObj)
            .FIELD(AudioSoureceMy)
            .FIELD(effectDamadeZombie)
            .FIELD(audioId)
            .HANDLER(PlayEffectDamageZombie)
            .HANDLER(SpawnSpotBlood);
    }
};

}  // namespace hg::game
