/*
 * Registers the economy's behaviour types with the registry it is given, one add call per type:
 * scores, coins, crystals, upgrades, the shop, the flying gift and the crystal panel.
 */
#include "game/game_registry.hpp"

#include "game/economy/coins.hpp"
#include "game/economy/crystal_panel.hpp"
#include "game/economy/flying_gift.hpp"
#include "game/economy/buy_weapon.hpp"
#include "game/economy/score_in_wasted.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "game/economy/upgrades.hpp"

namespace hg::game {

void registerEconomy(Registry& registry) {
    registry.add<ScoreInGame>();
    registry.add<ScoreInUp>();
    registry.add<ADSx2ScoreInGame>();
    registry.add<PositionTextScore>();
    registry.add<SpawnCoin>();
    registry.add<Coin>();
    registry.add<ScoreInWasted>();
    registry.add<BuyWeapon_>();
    // Each upgrade is a type of its own with its own line. Nothing here finds types by itself, so
    // a new one has to be added by hand.
    registry.add<UpDamageBullet>();
    registry.add<UpRechangeBullet>();
    registry.add<UpDamageCliner>();
    registry.add<UpDamageBarrier>();
    registry.add<UpHealthBarrier>();
    registry.add<UpHealthHome>();
    registry.add<UpDamageMissile>();
    registry.add<UpDamagePoison>();
    registry.add<UpDamageTower>();
    registry.add<UpCountMissile>();
    registry.add<UpCountPoison>();
    registry.add<UpTimeLifePoison>();
    registry.add<UpRechangeTower>();
    registry.add<OpenCloseStoreUp>();
    // The counter that owns the balance, then the flying crystal that adds one to it on arrival.
    registry.add<TextCristal>();
    registry.add<Cristal>();
    registry.add<SpawnFlyinfGift>();
    registry.add<FlyingGift>();
    registry.add<ActiveButtonFlyingGift>();
    registry.add<SaleCristal>();
    registry.add<OpenCloseCristal>();
}

}  // namespace hg::game
