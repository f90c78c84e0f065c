/*
 * Adds the concrete spawning behaviours to the given registry: timed spawners, boss formations,
 * lanes and the escalation. The bases TimedSpawner and SpawnLane are left out, because their
 * protected constructors need a row that only a concrete member supplies. A new behaviour is not
 * picked up by itself; it needs its own add here.
 */
#include "game/game_registry.hpp"
#include "game/spawning/boss_formations.hpp"
#include "game/spawning/escalation.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "game/spawning/timed_spawners.hpp"

namespace hg::game {

void registerSpawning(Registry& registry) {
    registry.add<SpawnFirstZombie>();
    registry.add<SpawnFastSecondZombie>();
    registry.add<SpawnArmoredThirdZombie>();
    registry.add<SpawnShotFourthZombie>();
    registry.add<SpawnBombFivsZombie>();
    registry.add<SpawnBossFirst>();
    registry.add<SpawnBossSecond>();
    registry.add<SpawnBossThird>();
    registry.add<SpawnBombBossFourth>();
    registry.add<EventFirstSpawnBossFirst>();
    registry.add<EventSecondArmoredZombie>();
    registry.add<EventThirdSawnBossThird>();
    registry.add<EventFourSpanBombBossFour>();
    registry.add<SpawnFastZombieInsideBossFirst>();
    registry.add<RangeSpawnEnemy>();
    registry.add<RangeSpawnBoss>();
    registry.add<RangeSpawnWeapon>();
    registry.add<Escalation>();
}

}  // namespace hg::game
