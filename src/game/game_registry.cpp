/*
 * Hands one registry to each subsystem's registration function in turn; a new subsystem needs its
 * call added here.
 */
#include "game/game_registry.hpp"

namespace hg::game {

void registerGame(Registry& registry) {
    registerFlow(registry);
    registerEnemies(registry);
    registerSpawning(registry);
    registerDefences(registry);
    registerEconomy(registry);
    registerPresentation(registry);
    registerAds(registry);
    registerPlayer(registry);
}

}  // namespace hg::game
