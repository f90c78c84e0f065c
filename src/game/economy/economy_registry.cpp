#include "game/game_registry.hpp"

#include "game/economy/coins.hpp"
#include "game/economy/buy_weapon.hpp"
#include "game/economy/score_in_wasted.hpp"
#include "game/economy/score_in_game.hpp"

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
}

}  // namespace hg::game
