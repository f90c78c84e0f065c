#include "game/defences/killer.hpp"
#include "game/defences/barrier.hpp"
#include "game/defences/home.hpp"
#include "game/game_registry.hpp"

namespace hg::game {

void registerDefences(Registry& registry) {
    registry.add<MoveKiller>();
    registry.add<SpawnBullets>();
    registry.add<SpeedBullet>();
    registry.add<KillerOutSideCavera>();
    registry.add<HomeAttack>();
    registry.add<SpawnHome>();
    registry.add<ProgresBarHealthHome>();
    registry.add<Barrier>();
    registry.add<SpawnBarrier>();
}

}  // namespace hg::game
