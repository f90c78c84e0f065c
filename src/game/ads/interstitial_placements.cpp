#include "game/ads/interstitial_placements.hpp"

#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"

namespace hg::game {

void ADSBetwinSheets::onCreate() {
    interstitial = Ad(engine().ads(), AdKind::Interstitial, interstitialUnitId);
    interstitial.request();
}

void ADSBetwinSheets::onFirstFrame() { i = loadInt(engine().store(), "ADSCountLose", 0); }

void ADSBetwinSheets::OnStartWatchBetwinADSEvent() {
    i += 1;
    storeInt(engine().store(), "ADSCountLose", i);
    // Not loaded yet: the count goes on, and the first lost run with one loaded shows it.
    if (interstitial.isLoaded() && i >= adsCountLoss) {
        i = 0;
        storeInt(engine().store(), "ADSCountLose", i);
        interstitial.show();
    }
}

void ADSTimeDontDestroidOBJ::onCreate() {
    interstitial = Ad(engine().ads(), AdKind::Interstitial, interstitialUnitId);
    interstitial.request();
}

void ADSTimeDontDestroidOBJ::onFirstFrame() {
    object().setPersistent(true);
    Cycle();
}

void ADSTimeDontDestroidOBJ::Cycle() { start(timer()); }

Routine ADSTimeDontDestroidOBJ::timer() {
    co_await wait(TimeRechargeADS);
    if (interstitial.isLoaded()) interstitial.show();
    Cycle();
}

}  // namespace hg::game
