#include "game/economy/crystal_panel.hpp"

#include "game/time_holds.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void SaleCristal::describe(Describe<Self>& d) {
    d.FIELD(SaleCristalEvent)
        .FIELD(ShowCristalEvent)
        .FIELD(SellCristalChastEvent)
        .HANDLER(ActivateButtonSaleCristal)
        .HANDLER(ActivateButtonShowAdsCristal)
        .HANDLER(ActivateButtonSellCristalChast);
}

void OpenCloseCristal::onFirstFrame() {
    TimeHolds::forget(TimeHolder::CrystalPanel);
    if (GameObject* panel = scene().get(cristal)) panel->setActive(false);
}

void OpenCloseCristal::ActiveButtonOpenCristal() {
    if (GameObject* panel = scene().get(cristal)) panel->setActive(true);
    TimeHolds::hold(engine(), TimeHolder::CrystalPanel);
}

void OpenCloseCristal::ActivateButtonReturnCristal() {
    if (GameObject* panel = scene().get(cristal)) panel->setActive(false);
    TimeHolds::release(engine(), TimeHolder::CrystalPanel);
}

}  // namespace hg::game
