#include "game/economy/buy_weapon.hpp"

#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/flow/stored_progress.hpp"
#include "platform/engine.hpp"

namespace hg::game {

bool BuyWeapon_::payScore(int cost) {
    if (ScoreInGame::scoreInGame < cost) return false;
    ScoreInGame::scoreInGame -= cost;
    return true;
}

void BuyWeapon_::BuyLastChance() {
    if (TextCristal::countCristal < costLastChance) {
        FIRE(OpenSeleCristalEvent);
        return;
    }
    TextCristal::countCristal -= costLastChance;
    storeInt(engine().store(), kCristalKey, TextCristal::countCristal);
    FIRE(SpawnLustChance);
    FIRE(SowCountCristalAgainEvent);
}

void BuyWeapon_::BuyMissile() {
    if (!payScore(costMissile)) return;
    FIRE(ShowScoreInGameAgainEvent);
    FIRE(SpawnMissileEvent);
}

void BuyWeapon_::BuyBarrier() {
    if (!payScore(costBarrier)) return;
    FIRE(SpawnBarrierEvent);
    FIRE(ShowScoreInGameAgainEvent);
}

void BuyWeapon_::BuyCliner() {
    if (!payScore(costCliner)) return;
    FIRE(SpawnClinerEvent);
    FIRE(ShowScoreInGameAgainEvent);
}

void BuyWeapon_::BuyPoison() {
    if (!payScore(costPoison)) return;
    FIRE(SpawnPoisonEvent);
    FIRE(ShowScoreInGameAgainEvent);
}

}  // namespace hg::game
