/*
 * Adds the defences' behaviours to the registry, weapons and bars included. Shared bases such as
 * ContactDamage and BladeTower are not added, only the concrete classes built on them.
 */
#include "game/defences/killer.hpp"
#include "game/defences/barrier.hpp"
#include "game/defences/blade_towers.hpp"
#include "game/defences/cliner_last_chance.hpp"
#include "game/defences/home.hpp"
#include "game/defences/weapon_salvos.hpp"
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
    registry.add<SpawnMissileSalvo>();
    registry.add<SpawnPoison>();
    registry.add<TimeLifeMissile>();
    registry.add<TimeLifePoison>();
    registry.add<SpawnCliner>();
    registry.add<SpeedCliner>();
    registry.add<SpawnLastChanse>();
    registry.add<SpeedLastChance>();
    // Each side is a type of its own, with its own class-wide recharge and row, so both need
    // adding; one blade type serves both.
    registry.add<SpawnTowerLeft>();
    registry.add<SpawnTowerRight>();
    registry.add<TimeLifeTower>();
    registry.add<ProgresBaeLeftTower>();
    registry.add<ProgresBaeRightTower>();
}

}  // namespace hg::game
