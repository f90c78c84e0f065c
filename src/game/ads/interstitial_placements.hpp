#pragma once
// The two interstitial placements: one after every few lost runs, counted across
// restarts, and one on a repeating timer of game time that lives for the whole
// process. Each requests its interstitial once, when it is created; a shown one is
// used up, so later chances find nothing loaded until the next load of the scene.
// An interstitial only ever opens at a break in play (the pause screen, the
// game-over screen, the shop): one falling due in the middle of a run waits for the
// next break, so an ad never lands under a thumb that is fighting for the home.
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
    bool boolShowDue = false;  // a chance found the interstitial loaded during play: it shows at the next break

    void onCreate() override;
    // The object survives scene loads from here on, and the timer starts.
    void onFirstFrame() override;
    // While a show is due: at the first frame of a break it shows, once.
    void onFrame(float dt) override;
    void Cycle();

    static void describe(Describe<Self>& d) {
        d.FIELD(TimeRechargeADS).FIELD(interstitialUnitId).FIELD(boolShowDue).HANDLER(Cycle);
    }

private:
    Routine timer();
    Ad interstitial;
};

// A break in play, where an interstitial may open: the pause screen, the game-over
// screen or the shop is up.
bool atBreakInPlay();

}  // namespace hg::game
