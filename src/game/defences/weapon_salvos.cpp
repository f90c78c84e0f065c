#include "game/defences/weapon_salvos.hpp"

#include "game/flow/stored_progress.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {

void WeaponSalvo::holdButton(ObjectRef button, ObjectRef clock, bool running) {
    if (GameObject* c = scene().get(clock)) c->setActive(running);
    if (GameObject* b = scene().get(button); b && b->ui) b->ui->interactable = !running;
}

Vec3 WeaponSalvo::landingPoint(float minY, float maxY) {
    Random& random = engine().random();
    const float x = random.range(RangeSpawnWeapon::minXweapon, RangeSpawnWeapon::maxXweapon);
    const float y = random.range(minY, maxY);
    return {x, y, 0.0f};
}

// ---- Missiles ----

void SpawnMissileSalvo::describe(Describe<Self>& d) {
    d.FIELD(Missile)
        .FIELD(ButtonActiveMissile)
        .FIELD(ImageClock)
        .FIELD(defoltCountMissile)
        .FIELD(countMissile)
        .FIELD(timeRechargeMissile)
        .FIELD(i)
        .FIELD(minYweapon)
        .FIELD(maxYweapon)
        .FIELD(APStartMissileEvent)
        .FIELD(APExplosionMissile)
        .HANDLER(OnSpawnMissileEvent)
        .HANDLER(SpawnMissile)
        .HANDLER(StopStawnNextMissile)
        .HANDLER(StartStawnNextMissile)
        .HANDLER(Recharge);
}

void SpawnMissileSalvo::onFirstFrame() {
    countMissile = loadInt(engine().store(), "SaveCountMissile", defoltCountMissile);
}

void SpawnMissileSalvo::OnSpawnMissileEvent() {
    i = 1;
    StopStawnNextMissile();
    FIRE(APStartMissileEvent);
    // Two seconds for the launch to be heard before the first one lands.
    start(missileAfter(2.0));
}

void SpawnMissileSalvo::SpawnMissile() {
    if (countMissile < i) {
        StartStawnNextMissile();
        return;
    }
    FIRE(APExplosionMissile);
    scene().instantiate(Missile, landingPoint(minYweapon, maxYweapon));
    ++i;
    start(missileAfter(timeRechargeMissile));
}

Routine SpawnMissileSalvo::missileAfter(double seconds) {
    co_await wait(seconds);
    SpawnMissile();
}

// ---- Poison ----

void SpawnPoison::describe(Describe<Self>& d) {
    d.FIELD(Poison)
        .FIELD(ButtonActivePoison)
        .FIELD(ImageClock)
        .FIELD(defoltCountPoison)
        .FIELD(countPoison)
        .FIELD(timeRechargePoison)
        .FIELD(i)
        .FIELD(minYweapon)
        .FIELD(maxYweapon)
        .FIELD(ApStartPosinEvent)
        .FIELD(ApBreakBottlePoisonEven)
        .FIELD(ApPoisonEffect)
        .HANDLER(OnSpawnPoisonEvent)
        .HANDLER(SpawnPoison_)
        .HANDLER(StopStawnNextPoison)
        .HANDLER(StartStawnNextPoison)
        .HANDLER(PoisonEffect)
        .HANDLER(Recharge);
}

void SpawnPoison::onFirstFrame() {
    countPoison = loadInt(engine().store(), "SaveCountPoison", defoltCountPoison);
    // The shop raises the pools' lifetime before any pool has loaded it.
    if (const GameObject* t = scene().get(Poison); t && t->get<TimeLifePoison>())
        TimeLifePoison::timeFifePoison =
            loadInt(engine().store(), "SaveTimeLifePoison", t->get<TimeLifePoison>()->defoltTimeLifePoison);
}

void SpawnPoison::OnSpawnPoisonEvent() {
    FIRE(ApStartPosinEvent);
    StopStawnNextPoison();
    i = 1;
    start(bottleAfter(1.3));
}

void SpawnPoison::SpawnPoison_() {
    if (countPoison < i) {
        StartStawnNextPoison();
        return;
    }
    start(bottle());
}

Routine SpawnPoison::bottle() {
    FIRE(ApBreakBottlePoisonEven);
    co_await wait(0.3);
    scene().instantiate(Poison, landingPoint(minYweapon, maxYweapon));
    ++i;
    FIRE(ApPoisonEffect);
    start(bottleAfter(timeRechargePoison - 0.3));
}

Routine SpawnPoison::bottleAfter(double seconds) {
    co_await wait(seconds);
    SpawnPoison_();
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
    if (counting_) return;
    counting_ = true;
    start(removeAfter(this, timeFifePoison));
}

}  // namespace hg::game
