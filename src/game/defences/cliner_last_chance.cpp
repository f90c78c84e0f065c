#include "game/defences/cliner_last_chance.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

// One physics step of travel in world space; removed once above `distance`.
void travel(GameObject& o, float speed, Vec2 dir, float distance, float dt) {
    const Vec3 p = o.position();
    const Vec3 next{p.x + speed * dir.x * dt, p.y + speed * dir.y * dt, p.z};
    o.setPosition(next);
    if (next.y > distance) o.remove();
}

// Where a weapon starts: its point, or the spawner itself when the point is gone.
Vec3 startOf(const Scene& scene, ObjectRef point, const GameObject& fallback) {
    const GameObject* at = scene.get(point);
    return at ? at->position() : fallback.position();
}

}  // namespace

Routine RisingWeaponSpawner::afterDelay() {
    if (row_->effectAtPurchase) fire(effect, row_->effect);
    co_await wait(delay);
    spawn();
}

void RisingWeaponSpawner::spawn() {
    if (!row_->effectAtPurchase) fire(effect, row_->effect);
    scene().instantiate(shell, startOf(scene(), point, object()));
}

void SpeedCliner::onFirstFrame() {
    if (!scene().get(Rb)) Rb.handle = object().handle();
}

void SpeedCliner::onPhysicsStep(float dt) {
    travel(object(), speed, dir, distance, dt);
    // Only the direction of the tilt counts: a phone lying flat still pushes by
    // the small x and y of its reading. A reading of nothing pushes nothing.
    const Vec3 a = engine().input().acceleration;
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    if (length <= 0.0f || !std::isfinite(length)) return;
    if (GameObject* body = scene().get(Rb))
        body->addForce({a.x / length * forceValue, a.y / length * forceValue});
}

void SpeedLastChance::onPhysicsStep(float dt) { travel(object(), speed, dir, distance, dt); }

}  // namespace hg::game
