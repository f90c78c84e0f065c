#pragma once
// The two interstitial placements: one after every few lost runs, counted across
// restarts, and one on a repeating timer of game time that lives for the whole
// process. Each requests its interstitial once, when it is created; a shown one is
// used up, so later chances find nothing loaded until the next load of the scene.
#include <string>

#include "platform/services/ads.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ADSBetwinSheets final : public Behaviour {
    HG_BEHAVIOUR(ADSBetwinSheets);

    int adsCountLoss = 3;  // lost runs per interstitial
    int i = 0;             // lost runs since the last interstitial, mirrored in stored progress
    std::string interstitialUnitId;

    void onCreate() override;
    void onFirstFrame() override;
    // One more lost run; the interstitial shows when enough have been lost and it is loaded.
    void OnStartWatchBetwinADSEvent();

    static void describe(Describe<Self>& d) {
        d.FIELD(adsCountLoss).FIELD(i).FIELD(interstitialUnitId).HANDLER(OnStartWatchBetwinADSEvent);
    }

private:
    Ad interstitial;
};

class ADSTimeDontDestroidOBJ final : public Behaviour {
    HG_BEHAVIOUR(ADSTimeDontDestroidOBJ);

    float TimeRechargeADS = 0.0f;  // seconds of game time between chances
    std::string interstitialUnitId;

    void onCreate() override;
    // The object survives scene loads from here on, and the timer starts.
    void onFirstFrame() override;
    void Cycle();

    static void describe(Describe<Self>& d) { d.FIELD(TimeRechargeADS).FIELD(interstitialUnitId).HANDLER(Cycle); }

private:
    Routine timer();
    Ad interstitial;
};

}  // namespace hg::game
