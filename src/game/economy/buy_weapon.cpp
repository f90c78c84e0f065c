/*
 * Sells the weapons of a run and keeps their buttons showing price and state. onFirstFrame saves
 * each button's scene label and colour, and onFrame rebuilds the look from that copy, so a
 * purchase only has to change the balance. Score purchases go through buyWithScore and the table
 * of offers, which takes the price first and then fires the offer's two events; the last chance is
 * paid in crystals on a path of its own.
 */
#include "game/economy/buy_weapon.hpp"

#include "game/defences/barrier.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/family.hpp"
#include "game/player/records.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

// Holds pointers to members rather than values, so one static table serves whichever BuyWeapon_ is
// running, with its own prices, buttons and events.
struct BuyWeapon_::Offer {
    int BuyWeapon_::*cost;
    ObjectRef BuyWeapon_::*button;
    Event BuyWeapon_::*first;
    const char* firstName;
    Event BuyWeapon_::*second;
    const char* secondName;
    bool (*available)();
};

namespace {

bool always() { return true; }
// A barrier standing or due takes the place: a second one would be paid for and never placed.
bool barrierPlaceFree() { return SpawnBarrier::boolFirstBarrier; }

}  // namespace

void BuyWeapon_::describe(Describe<Self>& d) {
    d.FIELD(costLastChance)
        .within(kPriceRange.lo, kPriceRange.hi)
        .FIELD(costMissile)
        .within(kPriceRange.lo, kPriceRange.hi)
        .FIELD(costBarrier)
        .within(kPriceRange.lo, kPriceRange.hi)
        .FIELD(costCliner)
        .within(kPriceRange.lo, kPriceRange.hi)
        .FIELD(costPoison)
        .within(kPriceRange.lo, kPriceRange.hi)
        .FIELD(SowCountCristalAgainEvent)
        .FIELD(ShowScoreInGameAgainEvent)
        .FIELD(OpenSeleCristalEvent)
        .FIELD(SpawnLustChance)
        .FIELD(SpawnMissileEvent)
        .FIELD(SpawnBarrierEvent)
        .FIELD(SpawnPoisonEvent)
        .FIELD(SpawnClinerEvent)
        .FIELD(ButtonLastChance)
        .FIELD(ButtonMissile)
        .FIELD(ButtonBarrier)
        .FIELD(ButtonCliner)
        .FIELD(ButtonPoison)
        .FIELD(colorButtonUnavailable)
        .FIELD(colorButtonRefused)
        .FIELD(timeRefusedCue)
        .FIELD(ApRefusedPurchase)
        .HANDLER(BuyLastChance)
        .HANDLER(BuyMissile)
        .HANDLER(BuyBarrier)
        .HANDLER(BuyCliner)
        .HANDLER(BuyPoison);
}

// The four score purchases, in the order of their handlers; each fires its two events in its own order.
const std::vector<BuyWeapon_::Offer>& BuyWeapon_::offers() {
    // The Buy handlers index this table by position, from 0 for missiles to 3 for poison; a row
    // moved without its handler would charge for and spawn another weapon.
    static const std::vector<Offer> table{
        {&BuyWeapon_::costMissile, &BuyWeapon_::ButtonMissile, &BuyWeapon_::ShowScoreInGameAgainEvent,
         "ShowScoreInGameAgainEvent", &BuyWeapon_::SpawnMissileEvent, "SpawnMissileEvent", always},
        {&BuyWeapon_::costBarrier, &BuyWeapon_::ButtonBarrier, &BuyWeapon_::SpawnBarrierEvent, "SpawnBarrierEvent",
         &BuyWeapon_::ShowScoreInGameAgainEvent, "ShowScoreInGameAgainEvent", barrierPlaceFree},
        {&BuyWeapon_::costCliner, &BuyWeapon_::ButtonCliner, &BuyWeapon_::SpawnClinerEvent, "SpawnClinerEvent",
         &BuyWeapon_::ShowScoreInGameAgainEvent, "ShowScoreInGameAgainEvent", always},
        {&BuyWeapon_::costPoison, &BuyWeapon_::ButtonPoison, &BuyWeapon_::SpawnPoisonEvent, "SpawnPoisonEvent",
         &BuyWeapon_::ShowScoreInGameAgainEvent, "ShowScoreInGameAgainEvent", always},
    };
    return table;
}

void BuyWeapon_::onFirstFrame() {
    looks_.clear();
    for (ObjectRef button : {ButtonLastChance, ButtonMissile, ButtonBarrier, ButtonCliner, ButtonPoison}) {
        const GameObject* b = scene().get(button);
        // The label must be copied before onFrame first writes to the text, or the price would
        // become part of it.
        if (b && b->ui) looks_.push_back({button, b->ui->text.value_or(""), b->ui->color});
    }
}

void BuyWeapon_::onFrame(float) {
    const double now = engine().gameTime();
    auto show = [&](ObjectRef button, int price, bool buyable) {
        Look* l = look(button);
        GameObject* b = scene().get(button);
        if (!l || !b || !b->ui) return;
        // Built from the saved label, so the price is replaced and not appended again each frame:
        // the label "Missile" at 50 gives "Missile" over "50".
        b->ui->text = l->label + "\n" + std::to_string(price);
        // refusedAt starts at -1e9, so a button not yet refused does not flash. With a cue of 0.3
        // s, a refusal at 10.0 flashes until 10.3.
        const bool flashing = now - l->refusedAt < timeRefusedCue;
        const Vec3 rgb = flashing ? colorButtonRefused : colorButtonUnavailable;
        b->ui->color = flashing || !buyable ? Color{rgb.x, rgb.y, rgb.z, l->ready.a} : l->ready;
    };
    show(ButtonLastChance, costLastChance, TextCristal::countCristal >= costLastChance);
    for (const Offer& o : offers())
        show(this->*o.button, this->*o.cost, ScoreInGame::scoreInGame >= this->*o.cost && o.available());
}

// Null for a button that onFirstFrame found absent or without ui; the pointer holds only until
// looks_ is rebuilt.
BuyWeapon_::Look* BuyWeapon_::look(ObjectRef button) {
    for (Look& l : looks_)
        if (l.button.handle == button.handle) return &l;
    return nullptr;
}

void BuyWeapon_::refuse(ObjectRef button) {
    if (Look* l = look(button)) l->refusedAt = engine().gameTime();
    if (GameObject* sound = scene().get(ApRefusedPurchase); sound && sound->audio)
        sound->playOneShot(sound->audio->clip);
}

bool BuyWeapon_::payScore(int cost) {
    // A negative cost is turned down because subtracting it would add to the score: 100 - (-20) =
    // 120. A score equal to the cost is enough.
    if (cost < 0 || ScoreInGame::scoreInGame < cost) return false;
    ScoreInGame::scoreInGame -= cost;
    return true;
}

void BuyWeapon_::buyWithScore(const Offer& o, const char* weapon) {
    // Availability is tested before payScore, which deducts as soon as it succeeds; in the other
    // order an unavailable barrier would still cost its price.
    if (!o.available() || !payScore(this->*o.cost)) {
        refuse(this->*o.button);
        return;
    }
    Records::weaponBought(engine(), weapon);
    fire(this->*o.first, o.firstName);
    fire(this->*o.second, o.secondName);
}

void BuyWeapon_::BuyLastChance() {
    // Short of crystals, the crystal panel is the answer: it offers more.
    if (!TextCristal::spendCristal(engine(), costLastChance)) {
        FIRE(OpenSeleCristalEvent);
        return;
    }
    Records::weaponBought(engine(), "LastChance");
    FIRE(SpawnLustChance);
    FIRE(SowCountCristalAgainEvent);
}

void BuyWeapon_::BuyMissile() { buyWithScore(offers()[0], "Missile"); }

void BuyWeapon_::BuyBarrier() { buyWithScore(offers()[1], "Barrier"); }

void BuyWeapon_::BuyCliner() { buyWithScore(offers()[2], "Cliner"); }

void BuyWeapon_::BuyPoison() { buyWithScore(offers()[3], "Poison"); }

}  // namespace hg::game
