#pragma once
// The crystal panel: it opens over the run (or the shop) when crystals are short,
// holds the game still while open, and offers three ways to more crystals. This game
// sells nothing for money: of the three, only the rewarded ad can grant crystals,
// and the two sale buttons say so when tapped.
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

// On a button whose purchase cannot happen in this game: a tap turns its label into
// the plain reason, instead of granting or failing silently.
class NotSoldHere final : public Behaviour {
    HG_BEHAVIOUR(NotSoldHere);
    static void describe(Describe<Self>& d) { d.FIELD(message).FIELD(colorNotSold).HANDLER(ShowNotSold); }

    std::string message;
    Vec3 colorNotSold;  // rgb the button takes once it has said so

    void ShowNotSold();
};

}  // namespace hg::game
