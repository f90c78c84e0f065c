#include "game/enemies/walker_zombies.hpp"
#include "game/game_registry.hpp"

namespace hg::game {

void registerEnemies(Registry& registry) {
    registry.add<FirstZombie>();
    registry.add<ArmoredThirdZombie>();
}

}  // namespace hg::game
