/*
 * Runs a weapon salvo as a chain of timed routines and removes the zones it leaves. onSpawn starts
 * the first wait; next either ends the salvo or calls drop, which leads to land, and land places
 * the shell and starts the wait for next again. The SalvoRow supplies the count, event names and
 * timings, so the missile and poison spawners share this code.
 */
#include "game/defences/weapon_salvos.hpp"

#include "game/progress/stored_progress.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void WeaponSalvo::onFirstFrame() { *row_->count = loadInt(engine().store(), row_->countKey, defoltCount); }

void WeaponSalvo::onSpawn() {
    i = 1;
    stop();
    fire(started, row_->started);
    start(nextAfter(row_->firstWait));
}

void WeaponSalvo::next() {
    // i counts from 1: with a count of 3, shells drop at i = 1, 2 and 3, and i = 4 releases the
    // button.
    if (*row_->count < i) {
        restart();
        return;
    }
    drop();
}

void WeaponSalvo::drop() {
    fire(dropping, row_->dropping);
    if (row_->fall > 0.0)
        start(landAfter(row_->fall));
    else
        land();
}

void WeaponSalvo::land() {
    Random& random = engine().random();
    const float x = random.range(RangeSpawnWeapon::minXweapon, RangeSpawnWeapon::maxXweapon);
    const float y = random.range(minYweapon, maxYweapon);
    scene().instantiate(shell, {x, y, 0.0f});
    ++i;
    if (row_->landed) fire(landed, row_->landed);
    // This wait follows the last shell too, so the button stays held until next finds the count
    // passed.
    start(nextAfter(recharge - row_->fall));
}

Routine WeaponSalvo::landAfter(double seconds) {
    co_await wait(seconds);
    land();
}

Routine WeaponSalvo::nextAfter(double seconds) {
    co_await wait(seconds);
    next();
}

void WeaponSalvo::holdButton(bool running) {
    if (GameObject* c = scene().get(ImageClock)) c->setActive(running);
    if (GameObject* b = scene().get(button); b && b->ui) b->ui->interactable = !running;
}

void SpawnPoison::onFirstFrame() {
    WeaponSalvo::onFirstFrame();
    if (const GameObject* t = scene().get(shell); t && t->get<TimeLifePoison>())
        TimeLifePoison::timeFifePoison =
            loadInt(engine().store(), "SaveTimeLifePoison", t->get<TimeLifePoison>()->defoltTimeLifePoison);
}

// ---- Lifetimes ----

namespace {

// Owned by the zone's own object, so it never outlives the behaviour.
Routine removeAfter(Behaviour* zone, double seconds) {
    co_await wait(seconds);
    zone->object().remove();
}

}  // namespace

void TimeLifeMissile::onFirstFrame() { start(removeAfter(this, 1.0)); }

void TimeLifePoison::onFirstFrame() {
    timeFifePoison = loadInt(engine().store(), "SaveTimeLifePoison", defoltTimeLifePoison);
}

void TimeLifePoison::onPhysicsStep(float) {
    // Physics steps repeat; without this flag each one would start another removal routine.
    if (counting_) return;
    counting_ = true;
    start(removeAfter(this, timeFifePoison));
}

}  // namespace hg::game
