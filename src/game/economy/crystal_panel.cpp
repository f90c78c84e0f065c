/*
 * Shows and hides the crystal panel, stopping game time when it opens, and can replace a label's
 * text and colour with a set message.
 */
#include "game/economy/crystal_panel.hpp"

#include "game/economy/upgrades.hpp"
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
    if (GameObject* panel = scene().get(cristal)) panel->setActive(false);
}

void OpenCloseCristal::ActiveButtonOpenCristal() {
    if (GameObject* panel = scene().get(cristal)) panel->setActive(true);
    engine().setTimeScale(0.0f);
}

void OpenCloseCristal::ActivateButtonReturnCristal() {
    if (GameObject* panel = scene().get(cristal)) panel->setActive(false);
    // Time stays stopped while bollOpenUp is set, so closing this panel does not resume a game
    // still held by that flag; otherwise it runs at normal speed again.
    engine().setTimeScale(OpenCloseStoreUp::bollOpenUp ? 0.0f : 1.0f);
}

void NotSoldHere::ShowNotSold() {
    if (!object().ui) return;
    object().ui->text = message;
    object().ui->color = {colorNotSold.x, colorNotSold.y, colorNotSold.z, object().ui->color.a};
}

}  // namespace hg::game
