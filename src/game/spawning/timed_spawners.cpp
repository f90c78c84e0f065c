/*
 * Runs the timed spawners' loops. The first frame loads slot 0 of the intervals, the one in force,
 * and starts the loop; level handlers overwrite that slot and store it under the same key, so a
 * later load finds it. Spawn draws x from the bounds published by the enemy lane, and the
 * basic-zombie top-up reuses it.
 */
#include "game/spawning/timed_spawners.hpp"

#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void TimedSpawner::onFirstFrame() {
    // Comes before the start because loop() begins by waiting on this slot.
    interval[0] = loadFloat(engine().store(), row_->storedKey, defaultInterval);
    start(loop());
}

Routine TimedSpawner::loop() {
    for (;;) {
        // Read as the wait begins: a level change applies from the next wait.
        co_await wait(interval[0]);
        // Disabled spawners keep time and only skip the spawn.
        if (enabled()) Spawn();
    }
}

void TimedSpawner::Spawn() {
    const GameObject* point = scene().get(SpawnZombiePisition);
    if (!point) return;
    const float x = engine().random().range(RangeSpawnEnemy::minX, RangeSpawnEnemy::maxX);
    newSpawn = {x, point->position().y};
    if (enemyMayJoin(*this)) scene().instantiate(enemy, {newSpawn.x, newSpawn.y, 0.0f});
}

void TimedSpawner::storeInterval() {
    storeFloat(engine().store(), row_->storedKey, interval[0]);
}

void SpawnFirstZombie::describe(Describe<SpawnFirstZombie>& d) {
    describeRow(d, kRow, [](Describe<SpawnFirstZombie>& own) { own.FIELD(countFirstZombieInScene).FIELD(countZombie).within(0, kMaxBurst); });
    d.HANDLER(SpawnZombieIffew);
}

void SpawnFirstZombie::SpawnZombieIffew() {
    countFirstZombieInScene.clear();
    for (GameObject* z : scene().withTag(tags::FirstZombie)) countFirstZombieInScene.push_back(ObjectRef{z->handle()});
    // With a target of 5, finding 4 spawns one and counts again after 0.8 seconds; finding 5 ends
    // the chain.
    if (static_cast<int>(countFirstZombieInScene.size()) >= countZombie) return;
    Spawn();
    // Runs even when Spawn created nothing, so a refused spawn is tried again after the gap.
    start(gapBetwinSpawn());
}

Routine SpawnFirstZombie::gapBetwinSpawn() {
    co_await wait(0.8);
    SpawnZombieIffew();
}

}  // namespace hg::game
