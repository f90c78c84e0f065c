#pragma once
// The pause screen: everything on game time stands still while it is open.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

class Pause final : public Behaviour {
    HG_BEHAVIOUR(Pause);

    ObjectRef PauseUI;
    Event StopKIller;   // the gun ignores touches while paused
    Event StartKiller;

    void onFirstFrame() override;
    // Leaving during a run pauses it, so coming back finds the pause screen, not bites.
    void onFocusLost() override;
    void ActivateButtonOpenPause();
    void ActivateButtonClosePause();

    static void describe(Describe<Self>& d) {
        d.FIELD(PauseUI)
            .FIELD(StopKIller)
            .FIELD(StartKiller)
            .HANDLER(ActivateButtonOpenPause)
            .HANDLER(ActivateButtonClosePause);
    }

private:
    void show(bool on);
};

}  // namespace hg::game
