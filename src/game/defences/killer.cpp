#include "game/defences/killer.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/flow/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {

void MoveKiller::onFrame(float) {
    const Input& input = engine().input();
    if (activePause || input.touches.empty()) return;
    // Only the first finger steers, and only sideways; a touch on a button steers too.
    ScreenPosition = input.touches.front();
    WorldPosition = engine().screenToWorld(ScreenPosition).xy();
    object().setPosition({WorldPosition.x, object().position().y, 0.0f});
}

void SpawnBullets::onFirstFrame() {
    timeRechargeBullet = loadFloat(engine().store(), "SaveRechargeBullet", defoltTimeRechargeBullet);
}

void SpawnBullets::onPhysicsStep(float dt) {
    if (boolKiller) return;
    if (timeShot > 0.0f) {
        timeShot -= dt;
        return;
    }
    // Without a finger the wait stays over, so the next touch fires at the next step.
    if (engine().input().touches.empty()) return;
    FIRE(ApShotKillerEffectEvent);
    if (const GameObject* at = scene().get(SpawnPosition)) scene().instantiate(Bullet, at->position());
    timeShot = timeRechargeBullet;
    if (GameObject* a = scene().get(KilerAnimator)) a->playAnimation("KilerAnimator");
    if (GameObject* a = scene().get(ShotBulletAnimator)) a->playAnimation("ShotBulletAnimator");
}

void SpeedBullet::onPhysicsStep(float dt) {
    GameObject& self = object();
    const Vec3 p = self.position();
    self.setPosition({p.x + dir.x * speed * dt, p.y + dir.y * speed * dt, p.z});
    if (self.position().y > distance) self.remove();
}

void SpeedBullet::onContactBegin(const Contact& c) {
    static constexpr std::array<std::string_view, 10> kStoppers{
        "FirstZombie", "FastSecondZombie", "BossFirst", "ArmoredThirdZombie", "BossSecond",
        "ShotFourthZombie", "BossThird", "BombFivsZombie", "BombBossFourth", "Cliner"};
    // The enemy takes the damage in its own contact handler; the bullet only stops.
    if (std::find(kStoppers.begin(), kStoppers.end(), c.otherTag) != kStoppers.end()) object().remove();
}

void KillerOutSideCavera::KillerOut() {
    if (GameObject* gun = scene().get(Killer)) gun->setActive(false);
}

void KillerOutSideCavera::KillerIn() {
    if (GameObject* gun = scene().get(Killer)) gun->setActive(true);
}

}  // namespace hg::game
