#pragma once
// The weapon buttons of a run: the barrier, missiles, poison and the cliner are
// paid with the run's score, the last chance with crystals.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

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

    void BuyLastChance();
    void BuyMissile();
    void BuyBarrier();
    void BuyCliner();
    void BuyPoison();

    static void describe(Describe<Self>& d) {
        d.FIELD(costLastChance)
            .FIELD(costMissile)
            .FIELD(costBarrier)
            .FIELD(costCliner)
            .FIELD(costPoison)
            .FIELD(SowCountCristalAgainEvent)
            .FIELD(ShowScoreInGameAgainEvent)
            .FIELD(OpenSeleCristalEvent)
            .FIELD(SpawnLustChance)
            .FIELD(SpawnMissileEvent)
            .FIELD(SpawnBarrierEvent)
            .FIELD(SpawnPoisonEvent)
            .FIELD(SpawnClinerEvent)
            .HANDLER(BuyLastChance)
            .HANDLER(BuyMissile)
            .HANDLER(BuyBarrier)
            .HANDLER(BuyCliner)
            .HANDLER(BuyPoison);
    }

private:
    // Pays with the run score; false, with nothing spent, when the score is short.
    static bool payScore(int cost);
};

}  // namespace hg::game
