#pragma once
// The crystal panel: it opens over the run (or the shop) when crystals are short,
// holds the game still while open, and offers the ways to more crystals there are:
// the rewarded ad, and the two purchases when the platform has a billing service
// (with none, their buttons are not shown at all).
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The panel's offers. The two purchase buttons open the billing service's sheet;
// their crystals come from the service's confirmation alone, granted once.
class SaleCristal final : public Behaviour {
    HG_BEHAVIOUR(SaleCristal);
    static void describe(Describe<Self>& d);

    Event ShowCristalEvent;
    ObjectRef ButtonSale;   // "BUY 20 CRYSTALS"
    ObjectRef ButtonChest;  // "CHEST OF 60 CRYSTALS"
    std::string saleProduct, saleTitle, salePrice;
    int saleCrystals = 0;
    std::string chestProduct, chestTitle, chestPrice;
    int chestCrystals = 0;

    void onFirstFrame() override;
    void ActivateButtonSaleCristal();
    void ActivateButtonShowAdsCristal() { FIRE(ShowCristalEvent); }
    void ActivateButtonSellCristalChast();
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
