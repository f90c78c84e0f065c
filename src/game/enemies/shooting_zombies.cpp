/*
 * Walks each shooter down until it passes its stop height, then holds it there while the inherited
 * gun counts down and fires.
 */
#include "game/enemies/shooting_zombies.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void ShootingZombie::onFirstFrame() {
    EnemyProtocol::onFirstFrame();
    boolStartShot = false;
}

void ShootingZombie::onPhysicsStep(float dt) {
    // Ahead of the body check, so a missing `rb` doesn't silence the gun.
    stepGun(dt, kShotSound);
    GameObject* body = scene().get(rb);
    if (!body) return;
    if (object().position().y >= stopHeight()) {
        body->setVelocity(boolStopMove ? Vec2{} : Vec2{0.0f, speed});
    } else {
        body->setVelocity({});
        boolStartShot = true;
    }
}

void ShotFourthZombie::onFirstFrame() {
    ShootingZombie::onFirstFrame();
    // Drawn once: stopHeight() returns it every physics step.
    randomY = engine().random().range(minY, maxY);
}

void ShotFourthZombie::describe(Describe<ShotFourthZombie>& d) {
    describeRow(d, kRow, [](Describe<ShotFourthZombie>& own) { own.FIELD(minY).FIELD(maxY).FIELD(randomY); });
}

}  // namespace hg::game
