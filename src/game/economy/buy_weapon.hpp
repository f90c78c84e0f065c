#pragma once
// The weapon buttons of a run: the barrier, missiles, poison and the cliner are
// paid with the run's score, the last chance with crystals. Each button shows its
// price and is greyed while it cannot be bought; a refused tap flashes the button
// and plays a short sound, and spends nothing.
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class BuyWeapon_ final : public Behaviour {
    HG_BEHAVIOUR(BuyWeapon_);

    int costLastChance = 0;  // crystals
    int costMissile = 0;     // run score, like the three below
    int costBarrier = 0;
    int costCliner = 0;
    int costPoison = 0;
    Event SowCountCristalAgainEvent;
    Event ShowScoreInGameAgainEvent;
    Event OpenSeleCristalEvent;  // crystals are short: open the crystal panel
    Event SpawnLustChance;
    Event SpawnMissileEvent;
    Event SpawnBarrierEvent;
    Event SpawnPoisonEvent;
    Event SpawnClinerEvent;
    // The buttons of the purchases (none where the scene has no button). A button's
    // scene text is its label; the price is written under it.
    ObjectRef ButtonLastChance;
    ObjectRef ButtonMissile;
    ObjectRef ButtonBarrier;
    ObjectRef ButtonCliner;
    ObjectRef ButtonPoison;
    Vec3 colorButtonUnavailable;  // rgb of a button that cannot be bought now
    Vec3 colorButtonRefused;      // rgb of the flash on a refused tap
    float timeRefusedCue = 0.0f;  // seconds the flash lasts
    ObjectRef ApRefusedPurchase;  // audio source whose clip sounds a refused tap

    void onFirstFrame() override;
    void onFrame(float dt) override;

    void BuyLastChance();
    void BuyMissile();
    void BuyBarrier();
    void BuyCliner();
    void BuyPoison();

    static void describe(Describe<Self>& d);

private:
    // What a score purchase needs besides its price: false while it cannot act.
    struct Offer;
    static const std::vector<Offer>& offers();
    // Pays with the run score; false, with nothing spent, when the score is short.
    static bool payScore(int cost);
    // `weapon` names it in the statistics of weapons bought.
    void buyWithScore(const Offer& offer, const char* weapon);
    void refuse(ObjectRef button);

    struct Look {
        ObjectRef button;
        std::string label;
        Color ready;
        double refusedAt = -1e9;  // game seconds
    };
    Look* look(ObjectRef button);
    std::vector<Look> looks_;
};

}  // namespace hg::game
