#include "game/enemies/shooting_zombies.hpp"

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {
namespace {

// Far below a physics step, far above the rounding of a hundred float steps: 1.0 - 50 x 0.02
// is not quite 0 in single precision, and must not cost every shot a step.
constexpr float kCountdownTolerance = 1e-4f;

}  // namespace

void ShootingZombie::onFirstFrame() {
    EnemyProtocol::onFirstFrame();
    boolStartShot = false;
}

void ShootingZombie::onPhysicsStep(float dt) {
    if (boolStartShot) {
        if (timeShot <= kCountdownTolerance) {
            shoot();
            timeShot = timeRechargeBullet;
        } else {
            timeShot -= dt;
        }
    }
    GameObject* body = scene().get(rb);
    if (!body) return;
    if (object().position().y >= stopHeight()) {
        body->setVelocity(boolStopMove ? Vec2{} : Vec2{0.0f, speed});
    } else {
        body->setVelocity({});
        boolStartShot = true;
    }
}

void ShootingZombie::shoot() {
    animate(triggers::AtackTrigger);
    const Vec3 at = object().position();
    newVectorSpawn = {at.x, at.y + distanceStartBullet};
    call(kShotSound);
    if (Bullet) scene().instantiate(Bullet, {newVectorSpawn.x, newVectorSpawn.y, 0.0f});
}

void ShotFourthZombie::onFirstFrame() {
    ShootingZombie::onFirstFrame();
    randomY = engine().random().range(minY, maxY);
}

void ShotFourthZombie::describe(Describe<ShotFourthZombie>& d) {
    describeRow(d, kRow, [](Describe<ShotFourthZombie>& own) { own.FIELD(minY).FIELD(maxY).FIELD(randomY); });
}

}  // namespace hg::game
