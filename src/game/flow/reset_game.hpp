#pragma once
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The reset button: asks first, then wipes stored progress but the crystals and the
// ad counter, and starts the game afresh, so every owner reads its value again from
// the emptied store instead of writing the old one back at its next change.
class ResetGame final : public Behaviour {
    HG_BEHAVIOUR(ResetGame);
    ObjectRef ConfirmResetUI;  // the question, with the buttons that answer it

    void OpenConfirmReset();
    void CloseConfirmReset();
    void ActivatiResetButton();

    static void describe(Describe<ResetGame>& d) {
        d.FIELD(ConfirmResetUI).HANDLER(OpenConfirmReset).HANDLER(CloseConfirmReset).HANDLER(ActivatiResetButton);
    }
};

}  // namespace hg::game
