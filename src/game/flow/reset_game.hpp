#pragma once
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The reset button: asks first, then wipes stored progress but the crystal count and
// the ad counter, and starts the game afresh, so every owner reads its value again
// from the emptied store instead of writing the old one back at its next change.
// The question is written from the key table, so it always says what the reset does.
class ResetGame final : public Behaviour {
    HG_BEHAVIOUR(ResetGame);
    ObjectRef ConfirmResetUI;    // the question, with the buttons that answer it
    ObjectRef ConfirmResetText;  // where the question is written
    std::string question;        // with "{lost}" and "{kept}"
    int lineLength = 0;          // characters a line of the question holds

    void OpenConfirmReset();
    void CloseConfirmReset();
    void ActivatiResetButton();

    static void describe(Describe<ResetGame>& d) {
        d.FIELD(ConfirmResetUI)
            .FIELD(ConfirmResetText)
            .FIELD(question)
            .FIELD(lineLength)
            .HANDLER(OpenConfirmReset)
            .HANDLER(CloseConfirmReset)
            .HANDLER(ActivatiResetButton);
    }
};

}  // namespace hg::game
