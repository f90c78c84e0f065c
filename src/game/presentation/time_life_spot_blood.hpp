#pragma once
// What a hit or a fall leaves behind, a blood spot or the ruin of the home: it stays
// fully visible for `timeLifeSpotBlood` seconds, fades out over two seconds and is
// removed, all on game time, so a paused field keeps its blood.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class TimeLifeSpotBlood final : public Behaviour {
    HG_BEHAVIOUR(TimeLifeSpotBlood);
    float timeLifeSpotBlood = 0.0f;
    ObjectRef animationInvisible;  // the spot's own object, whose animator plays the fade

    void onFirstFrame() override;

    static void describe(Describe<TimeLifeSpotBlood>& d) { d.FIELD(timeLifeSpotBlood).FIELD(animationInvisible); }

private:
    Routine fadeAndRemove();
};

}  // namespace hg::game
