#pragma once
// The crystal panel: it opens over the run (or the shop) when crystals are short,
// holds the game still while open, and offers the ways to more crystals there are.
// This build has no billing service, so it sells nothing for money and shows no
// purchase button: the rewarded ad is the offer.
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// Three buttons, each firing its own event.
class SaleCristal final : public Behaviour {
    HG_BEHAVIOUR(SaleCristal);
    static void describe(Describe<Self>& d);

    Event SaleCristalEvent;
    Event ShowCristalEvent;
    Event SellCristalChastEvent;

    void ActivateButtonSaleCristal() { FIRE(SaleCristalEvent); }
    void ActivateButtonShowAdsCristal() { FIRE(ShowCristalEvent); }
    void ActivateButtonSellCristalChast() { FIRE(SellCristalChastEvent); }
};

class OpenCloseCristal final : public Behaviour {
    HG_BEHAVIOUR(OpenCloseCristal);
    static void describe(Describe<Self>& d) {
        d.FIELD(cristal).HANDLER(ActiveButtonOpenCristal).HANDLER(ActivateButtonReturnCristal);
    }

    ObjectRef cristal;  // the panel

    void onFirstFrame() override;
    void ActiveButtonOpenCristal();
    // Back to play, or to the shop still standing still when the panel was opened over it.
    void ActivateButtonReturnCristal();
};

}  // namespace hg::game
