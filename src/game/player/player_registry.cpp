#include "game/game_registry.hpp"
#include "game/player/hints.hpp"

namespace hg::game {

void registerPlayer(Registry& registry) { registry.add<Hints>(); }

}  // namespace hg::game
