#pragma once
// The pause screen: everything on game time stands still while it is open.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class Pause final : public Behaviour {
    HG_BEHAVIOUR(Pause);

    ObjectRef PauseUI;
    Event StopKIller;   // the gun ignores touches while paused
    Event StartKiller;
    static inline bool boolOpenPause = false;  // the pause screen is up: a panel closing over it keeps the game still

    void onFirstFrame() override;
    // Leaving during a run pauses it, so coming back finds the pause screen, not bites.
    // The shop over a run holds the game still itself; the pause opens under it, so
    // closing the shop comes back to the pause screen.
    void onFocusLost() override;
    void ActivateButtonOpenPause();
    void ActivateButtonClosePause();

    static void describe(Describe<Self>& d) {
        d.FIELD(PauseUI)
            .FIELD(StopKIller)
            .FIELD(StartKiller)
            .FIELD(boolOpenPause)
            .HANDLER(ActivateButtonOpenPause)
            .HANDLER(ActivateButtonClosePause);
    }

private:
    void show(bool on);
};

}  // namespace hg::game
