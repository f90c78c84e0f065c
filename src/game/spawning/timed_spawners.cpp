#include "game/spawning/timed_spawners.hpp"

#include "game/flow/stored_progress.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {

template <SpawnerId Id>
void TimedSpawner<Id>::onFirstFrame() {
    interval0 = loadFloat(engine().store(), kRow.storedKey, defaultInterval);
    start(loop());
}

template <SpawnerId Id>
Routine TimedSpawner<Id>::loop() {
    for (;;) {
        // Read as the wait begins: a level change applies from the next wait.
        co_await wait(interval0);
        // Disabled spawners keep time and only skip the spawn.
        if (enabled()) Spawn();
    }
}

template <SpawnerId Id>
void TimedSpawner<Id>::Spawn() {
    const GameObject* point = scene().get(SpawnZombiePisition);
    if (!point) return;
    const float x = engine().random().range(RangeSpawnEnemy::minX, RangeSpawnEnemy::maxX);
    newSpawn = {x, point->position().y};
    scene().instantiate(enemy, {newSpawn.x, newSpawn.y, 0.0f});
}

template <SpawnerId Id>
void TimedSpawner<Id>::storeInterval() {
    storeFloat(engine().store(), kRow.storedKey, interval0);
}

template class TimedSpawner<kSpawnFirstZombie>;
template class TimedSpawner<kSpawnFastSecondZombie>;
template class TimedSpawner<kSpawnArmoredThirdZombie>;
template class TimedSpawner<kSpawnShotFourthZombie>;
template class TimedSpawner<kSpawnBombFivsZombie>;
template class TimedSpawner<kSpawnBossFirst>;
template class TimedSpawner<kSpawnBossSecond>;
template class TimedSpawner<kSpawnBossThird>;
template class TimedSpawner<kSpawnBombBossFourth>;

void SpawnFirstZombie::describe(Describe<SpawnFirstZombie>& d) {
    describeFamily(d, [](Describe<SpawnFirstZombie>& own) { own.FIELD(countFirstZombieInScene).FIELD(countZombie); });
    d.HANDLER(SpawnZombieIffew);
}

void SpawnFirstZombie::SpawnZombieIffew() {
    countFirstZombieInScene.clear();
    for (GameObject* z : scene().withTag("FirstZombie")) countFirstZombieInScene.push_back(ObjectRef{z->handle()});
    if (static_cast<int>(countFirstZombieInScene.size()) >= countZombie) return;
    Spawn();
    start(gapBetwinSpawn());
}

Routine SpawnFirstZombie::gapBetwinSpawn() {
    co_await wait(0.8);
    SpawnZombieIffew();
}

}  // namespace hg::game
