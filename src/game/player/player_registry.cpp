/*
 * Adds the behaviour classes of the player folder to the registry; registerGame calls it together
 * with the other subsystem lists.
 */
#include "game/game_registry.hpp"
#include "game/player/daily_reward.hpp"
#include "game/player/hints.hpp"
#include "game/player/records.hpp"
#include "game/player/settings.hpp"

namespace hg::game {

void registerPlayer(Registry& registry) {
    registry.add<Hints>();
    registry.add<RunRecords>();
    registry.add<TitleRecords>();
    registry.add<Settings>();
    registry.add<DailyReward>();
}

}  // namespace hg::game
