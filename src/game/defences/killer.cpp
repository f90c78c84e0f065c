#include "game/defences/killer.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

// Far below a physics step, far above the rounding of a few hundred float steps.
constexpr float kReloadTolerance = 1e-4f;

// The oldest finger down on the field. A finger on a full-screen panel (the crystal
// panel, the start screen) is the panel's: it neither steers nor fires.
const Touch* fieldTouch(const Input& input) {
    for (const Touch& t : input.touches)
        if (!t.onPanel) return &t;
    return nullptr;
}

// The world x range of the field the camera shows: on a window wider than the
// field, a finger in the margin beside it holds the gun at the field's edge.
std::pair<float, float> shownField(const Engine& engine) {
    float x, y, w, h;
    engine.safeArea(x, y, w, h);
    return {engine.screenToWorld({x, 0.0f}).x, engine.screenToWorld({x + w, 0.0f}).x};
}

}  // namespace

void MoveKiller::onFrame(float) {
    const Touch* field = fieldTouch(engine().input());
    if (!field) _steered = false;
    if (activePause || !field) return;
    // The oldest finger still down steers, and only sideways; a touch on a button steers too.
    const Touch& steering = *field;
    if (_steered && steering.finger != _steeringFinger) {
        _handOverFrom = object().position().x;
        _handOverLeft = timeHandOver;
    }
    _steered = true;
    _steeringFinger = steering.finger;
    ScreenPosition = steering.position;
    WorldPosition = engine().screenToWorld(ScreenPosition).xy();
    const std::pair<float, float> shown = shownField(engine());
    float x = WorldPosition.x;
    if (_handOverLeft > 0.0f) {
        // Real time, so the glide ends on the start screen too; it eases out, and
        // follows the finger if it moves meanwhile.
        _handOverLeft = std::max(0.0f, _handOverLeft - engine().unscaledDeltaTime());
        const float left = _handOverLeft / timeHandOver;
        x += (_handOverFrom - x) * left * left;
    }
    object().setPosition({std::clamp(x, shown.first, shown.second), object().position().y, 0.0f});
}

void SpawnBullets::onFirstFrame() {
    timeRechargeBullet = loadFloat(engine().store(), "SaveRechargeBullet", defoltTimeRechargeBullet);
}

void SpawnBullets::onPhysicsStep(float dt) {
    if (boolKiller) return;
    // The step that counts the wait down to zero may fire, so a reload of n whole steps
    // fires every n steps; the tolerance keeps float rounding (0.2 - 10 x 0.02 is not
    // quite 0 in single precision) from costing a step.
    if (timeShot > 0.0f) {
        timeShot -= dt;
        if (timeShot > kReloadTolerance) return;
    }
    // Any finger down fires. Without one the wait stays over, so the next touch fires at
    // the next step.
    if (!fieldTouch(engine().input())) return;
    FIRE(ApShotKillerEffectEvent);
    if (const GameObject* at = scene().get(SpawnPosition)) scene().instantiate(Bullet, at->position());
    timeShot = timeRechargeBullet;
    if (GameObject* a = scene().get(KilerAnimator)) a->playAnimation(triggers::KilerAnimator);
    if (GameObject* a = scene().get(ShotBulletAnimator)) a->playAnimation(triggers::ShotBulletAnimator);
}

void SpeedBullet::onPhysicsStep(float dt) {
    GameObject& self = object();
    const Vec3 p = self.position();
    self.setPosition({p.x + dir.x * speed * dt, p.y + dir.y * speed * dt, p.z});
    if (self.position().y > distance) self.remove();
}

void SpeedBullet::onContactBegin(const Contact& c) {
    static constexpr std::array<std::string_view, 10> kStoppers{
        tags::FirstZombie, tags::FastSecondZombie, tags::BossFirst, tags::ArmoredThirdZombie, tags::BossSecond,
        tags::ShotFourthZombie, tags::BossThird, tags::BombFivsZombie, tags::BombBossFourth, tags::Cliner};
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
