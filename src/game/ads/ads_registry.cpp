#include "game/game_registry.hpp"

namespace hg::game {

void registerAds(Registry& registry) {
    (void)registry;
}

}  // namespace hg::game
