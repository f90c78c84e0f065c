#include "game/enemies/shooting_zombies.hpp"

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {
namespace {

// Far below a physics step, far above the rounding of a hundred float steps: 1.0 - 50 x 0.02
// is not quite 0 in single precision, and must not cost every shot a step.
constexpr float kCountdownTolerance = 1e-4f;

// Shooters stand where they stopped: no walking animation to return to.
const EnemyKind kShotFourthZombie{.healthKey = "SaveHealthShotFourthZombie",
                                  .attackTrigger = nullptr,
                                  .walkTrigger = nullptr,
                                  .deathTrigger = "DeathTrigger"};
const EnemyKind kShotEventWithAnimator{.healthKey = nullptr,
                                       .attackTrigger = nullptr,
                                       .walkTrigger = nullptr,
                                       .deathTrigger = "DeathTrigger"};
// Without an animator the death sound marks the middle of the death instead.
const EnemyKind kShotEventWithoutAnimator{.healthKey = nullptr,
                                          .attackTrigger = nullptr,
                                          .walkTrigger = nullptr,
                                          .deathTrigger = nullptr,
                                          .splitDeath = true};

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
    animate("AtackTrigger");
    const Vec3 at = object().position();
    newVectorSpawn = {at.x, at.y + distanceStartBullet};
    call(kShotSound);
    if (Bullet) scene().instantiate(Bullet, {newVectorSpawn.x, newVectorSpawn.y, 0.0f});
}

void ShootingZombie::DeathShotFourthZombieEvent() {
    call(kScoreShotFourthZombie);
    call(kKillCount);
}

ShotFourthZombie::ShotFourthZombie() : ShootingZombie(kShotFourthZombie) {}

void ShotFourthZombie::onFirstFrame() {
    ShootingZombie::onFirstFrame();
    randomY = engine().random().range(minY, maxY);
}

void ShotFourthZombie::describe(Describe<ShotFourthZombie>& d) {
    d.INHERITED_FIELD(speed)
        .FIELD(defoltHealthShotFourthZombie)
        .FIELD(healthShotFourthZombie0)
        .FIELD(healthShotFourthZombie1)
        .FIELD(healthShotFourthZombie2)
        .FIELD(healthShotFourthZombie3)
        .FIELD(healthShotFourthZombie4);
    describeTimers(d, true);
    d.FIELD(minY).FIELD(maxY).FIELD(randomY);
    describeGun(d);
    describeDeathTime(d);
    describeBody(d);
    d.FIELD(FoutrhShotZombieAnimator)
        .HANDLER(OnChangeHealthShotFourthZombie_1_)
        .HANDLER(OnChangeHealthShotFourthZombie_2_)
        .HANDLER(OnChangeHealthShotFourthZombie_3_)
        .HANDLER(OnChangeHealthShotFourthZombie_4_);
    describeHandlers(d);
}

template <int N>
ShotFourthZombieEvents<N>::ShotFourthZombieEvents()
    : ShootingZombie(kRow.animatorField ? kShotEventWithAnimator : kShotEventWithoutAnimator) {}

template <int N>
void ShotFourthZombieEvents<N>::describe(Describe<ShotFourthZombieEvents>& d) {
    d.INHERITED_FIELD(speed).FIELD(healthShotFourthZombie0);
    describeTimers(d, true);
    d.field(kRow.stopField, &Self::stapPosition);
    describeGun(d);
    describeDeathTime(d);
    describeBody(d);
    if (kRow.animatorField) d.field(kRow.animatorField, &Self::animatorRef);
    describeHandlers(d);
}

template class ShotFourthZombieEvents<1>;
template class ShotFourthZombieEvents<2>;
template class ShotFourthZombieEvents<3>;

}  // namespace hg::game
