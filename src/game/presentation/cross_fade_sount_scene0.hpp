#pragma once
// The start scene's music: it survives the change to the game scene and fades out
// there in steps of a tenth of full volume, then removes its object.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class CrossFadeSountScene0 : public Behaviour {
    HG_BEHAVIOUR(CrossFadeSountScene0);
    float timeCrossFade = 0.5f;  // seconds between two fade steps
    ObjectRef AudioSourceScene0;  // the music source

    void onCreate() override;
    // Starts the fade; each step schedules the next until the music is silent.
    void OnChangeScate();

    static void describe(Describe<Self>& d) {
        d.FIELD(timeCrossFade).FIELD(AudioSourceScene0).HANDLER(OnChangeScate);
    }

private:
    Routine fadeStep();
};

}  // namespace hg::game
