#include "game/economy/upgrades.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/player/records.hpp"
#include "game/progress/stored_progress.hpp"
#include "game/time_holds.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// A stored price that is not positive was never written by a purchase: the scene's stands.
void loadPrice(const Store& store, const char* key, int& price) {
    const std::int32_t stored = loadInt(store, key, price);
    if (stored > 0) price = stored;
}

}  // namespace

std::int32_t Upgrade::nextScorePrice(std::int32_t price) { return price > kMaxInt / 2 ? kMaxInt : price * 2; }

std::int32_t Upgrade::nextCristalPrice(std::int32_t price) { return price == kMaxInt ? kMaxInt : price + 1; }

bool Upgrade::canRaise() const {
    if (row_->lowered) return *row_->lowered > floorTime;
    if (maxValue > 0 && *row_->raised >= maxValue) return false;
    return *row_->raised <= kMaxInt - stepInt;
}

void Upgrade::onFirstFrame() {
    loadPrice(engine().store(), row_->costScoreKey, costScore);
    loadPrice(engine().store(), row_->costCristalKey, costCristal);
    showPrices();
    auto readyColor = [&](ObjectRef button, Color& ready) {
        if (const GameObject* b = scene().get(button); b && b->ui) ready = b->ui->color;
    };
    readyColor(ButtonScore, readyScore_);
    readyColor(ButtonCristal, readyCristal_);
}

void Upgrade::onFrame(float) {
    const bool more = canRaise();
    look(ButtonScore, more && ScoreInGame::scoreInUp >= costScore);
    look(ButtonCristal, more && TextCristal::countCristal >= costCristal);
    GameObject* text = scene().get(TextValue);
    if (!text || !text->ui) return;
    if (row_->lowered) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f s", static_cast<double>(*row_->lowered));
        text->ui->text = std::string(shown) + (more ? "" : "  MAX");
    } else {
        const std::string unit = unitValue.empty() ? "" : " " + unitValue;
        text->ui->text = std::to_string(*row_->raised) + unit + (more ? "" : "  MAX");
    }
}

void Upgrade::look(ObjectRef button, bool available) {
    GameObject* b = scene().get(button);
    if (!b || !b->ui) return;
    const bool score = button.handle == ButtonScore.handle;
    const Color& ready = score ? readyScore_ : readyCristal_;
    const bool flashing = score && engine().unscaledTime() - refusedAt_ < timeRefusedCue;
    const Vec3 rgb = flashing ? colorButtonRefused : colorButtonUnavailable;
    b->ui->color = available && !flashing ? ready : Color{rgb.x, rgb.y, rgb.z, ready.a};
}

void Upgrade::refuse() {
    refusedAt_ = engine().unscaledTime();
    if (GameObject* sound = scene().get(ApRefusedPurchase); sound && sound->audio) sound->playOneShot(sound->audio->clip);
}

void Upgrade::buyWithScore() {
    // A value that can change no further is not sold: the price would buy nothing.
    // The tap is answered all the same, so the thumb learns why nothing came.
    if (!canRaise() || ScoreInGame::scoreInUp < costScore) {
        refuse();
        return;
    }
    ScoreInGame::scoreInUp -= costScore;
    FIRE(SowCountScorelAgainEvent);
    storeInt(engine().store(), "SaveScoreInUp", ScoreInGame::scoreInUp);
    raise();
    costScore = nextScorePrice(costScore);
    showPrices();
    storeInt(engine().store(), row_->costScoreKey, costScore);
    FIRE(ApUpCoinEffectEvent);
}

void Upgrade::buyWithCristal() {
    if (!canRaise()) return;
    // Short of crystals, the crystal panel is the answer: it offers more.
    if (!TextCristal::spendCristal(engine(), costCristal)) {
        FIRE(OpenSeleCristalEvent);
        return;
    }
    raise();
    costCristal = nextCristalPrice(costCristal);
    showPrices();
    storeInt(engine().store(), row_->costCristalKey, costCristal);
    FIRE(SowCountCristalAgainEvent);
    FIRE(ApUpCristalEffectEvent);
}

void Upgrade::raise() {
    Records::upgradeBought(engine());
    if (row_->lowered) {
        *row_->lowered = std::max(*row_->lowered - stepFloat, floorTime);
        storeFloat(engine().store(), row_->valueKey, *row_->lowered);
    } else {
        // Like the floor, a ceiling cuts the last step short.
        *row_->raised = maxValue > 0 ? std::min(*row_->raised + stepInt, maxValue) : *row_->raised + stepInt;
        storeInt(engine().store(), row_->valueKey, *row_->raised);
    }
}

void Upgrade::showPrices() {
    showNumber(scene(), TextCostScore, costScore);
    showNumber(scene(), TextCostCristal, costCristal);
}

void OpenCloseStoreUp::onFirstFrame() {
    TimeHolds::forget(TimeHolder::Shop);
    if (GameObject* panel = scene().get(StoreUp)) panel->setActive(false);
}

// Crystals come and go while the shop is open (the crystal panel over it, a purchase):
// the balance is written when it has changed, not every frame.
void OpenCloseStoreUp::onFrame(float) {
    if (bollOpenUp && shownCristal_ != TextCristal::countCristal) showCristal();
}

void OpenCloseStoreUp::showCristal() {
    shownCristal_ = TextCristal::countCristal;
    showNumber(scene(), TextCristalUp, *shownCristal_);
}

void OpenCloseStoreUp::ActivateButtonGoToUp() {
    if (GameObject* panel = scene().get(StoreUp)) panel->setActive(true);
    showCristal();
    TimeHolds::hold(engine(), TimeHolder::Shop);
    bollOpenUp = true;
}

void OpenCloseStoreUp::ActivateButtonCloseStoreUp() {
    // Closed over the pause screen (opened under it when the player left), the game
    // stays paused until the pause's own resume.
    TimeHolds::release(engine(), TimeHolder::Shop);
    if (GameObject* panel = scene().get(StoreUp)) panel->setActive(false);
    bollOpenUp = false;
}

}  // namespace hg::game
