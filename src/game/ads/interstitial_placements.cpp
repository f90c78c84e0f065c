#include "game/ads/interstitial_placements.hpp"

#include "game/economy/upgrades.hpp"
#include "game/flow/game_over.hpp"
#include "game/flow/pause.hpp"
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
        // With a limit of 3, the third lost run gets here. The zero is stored before the ad shows,
        // so a restart does not bring the old count back.
        i = 0;
        storeInt(engine().store(), "ADSCountLose", i);
        interstitial.show();
    }
}

void ADSTimeDontDestroidOBJ::onCreate() {
    interstitial = Ad(engine().ads(), AdKind::Interstitial, interstitialUnitId);
    interstitial.request();
}

bool atBreakInPlay() { return Pause::boolOpenPause || OpenCloseWasted::boolOpenWasted || OpenCloseStoreUp::bollOpenUp; }

void ADSTimeDontDestroidOBJ::onFirstFrame() {
    object().setPersistent(true);
    hearFrames(boolShowDue);
    Cycle();
}

void ADSTimeDontDestroidOBJ::onFrame(float) {
    if (!boolShowDue || !atBreakInPlay()) return;
    // Once at this break, whatever happens: another interstitial already on screen
    // here (the lost-run one) stands for this one too.
    boolShowDue = false;
    hearFrames(false);
    if (interstitial.isLoaded()) interstitial.show();
}

void ADSTimeDontDestroidOBJ::Cycle() { start(timer()); }

Routine ADSTimeDontDestroidOBJ::timer() {
    co_await wait(TimeRechargeADS);
    // The timer goes on counting; the show itself waits for a break.
    if (interstitial.isLoaded()) {
        boolShowDue = true;
        hearFrames(true);
        onFrame(0.0f);
    }
    Cycle();
}

}  // namespace hg::game
