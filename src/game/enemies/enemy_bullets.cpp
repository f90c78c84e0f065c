/*
 * Enemy bullets advance by having their position set each physics step, and are removed on
 * touching a defence or passing the field limit.
 */
#include "game/enemies/enemy_bullets.hpp"

#include <cmath>

#include "game/scene_names.hpp"
#include "platform/core/object.hpp"

namespace hg::game {

void EnemyBullet::onPhysicsStep(float dt) {
    GameObject& self = object();
    const Vec3 p = self.position();
    self.setPosition({p.x + speed * dir.x * dt, p.y + speed * dir.y * dt, p.z});
    if (outsideField <= 0.0f) return;
    const Vec3 now = self.position();
    // Measured from the world origin after the move: with a limit of 10, x = 10 stays and x =
    // -10.1 goes.
    if (std::abs(now.x) > outsideField || std::abs(now.y) > outsideField) self.remove();
}

void EnemyBullet::onContactBegin(const Contact& c) {
    // Enemies, other bullets and the gun's bullets leave it flying.
    if (c.otherTag == tags::Home || c.otherTag == tags::Barrier || c.otherTag == tags::Cliner || c.otherTag == tags::Tower)
        object().remove();
}

}  // namespace hg::game
