#include "game/economy/crystal_panel.hpp"

#include <cstdint>
#include <map>

#include "game/economy/text_cristal.hpp"
#include "game/progress/stored_progress.hpp"
#include "game/time_holds.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

constexpr const char* kGrantedKey = "PurchaseGranted";

}  // namespace

void SaleCristal::describe(Describe<Self>& d) {
    d.FIELD(ShowCristalEvent)
        .FIELD(ButtonSale)
        .FIELD(ButtonChest)
        .FIELD(saleProduct)
        .FIELD(saleTitle)
        .FIELD(salePrice)
        .FIELD(saleCrystals)
        .FIELD(chestProduct)
        .FIELD(chestTitle)
        .FIELD(chestPrice)
        .FIELD(chestCrystals)
        .HANDLER(ActivateButtonSaleCristal)
        .HANDLER(ActivateButtonShowAdsCristal)
        .HANDLER(ActivateButtonSellCristalChast);
}

void SaleCristal::onFirstFrame() {
    BillingService* billing = engine().billing();
    if (!billing) {
        for (ObjectRef r : {ButtonSale, ButtonChest})
            if (GameObject* o = scene().get(r)) o->setActive(false);
        return;
    }
    // The handler outlives this scene (the engine drops it when it closes), so it
    // holds copies, not this behaviour. The grant, the granted number and the finish
    // are one call: the store commits it whole, and the service forgets the purchase
    // only after that, so a purchase handed again after a crash is skipped, not lost.
    Engine& game = engine();
    const std::map<std::string, int> crystals{{saleProduct, saleCrystals}, {chestProduct, chestCrystals}};
    billing->onPurchase([&game, billing, crystals](const Purchase& p) {
        const auto it = crystals.find(p.product);
        if (it == crystals.end()) return;  // not this game's: left to the service
        if (static_cast<std::int64_t>(p.id) > loadInt(game.store(), kGrantedKey, 0)) {
            TextCristal::addCristal(game, it->second);
            storeInt(game.store(), kGrantedKey, static_cast<std::int32_t>(p.id));
        }
        billing->finish(p.id);
    });
}

void SaleCristal::ActivateButtonSaleCristal() {
    if (BillingService* billing = engine().billing()) billing->buy({saleProduct, saleTitle, salePrice});
}

void SaleCristal::ActivateButtonSellCristalChast() {
    if (BillingService* billing = engine().billing()) billing->buy({chestProduct, chestTitle, chestPrice});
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
