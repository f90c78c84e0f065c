/*
 * A launch raises its side's static flag, creates a blade and starts the recharge again. The new
 * blade reads the flags in its first frame to learn its side, lowers its own, and runs the out
 * routine, which hands over to the back routine that removes it. The bars share only static values
 * with the towers: a launch fills the bar's value, and the bar drains it by itself.
 */
#include "game/defences/blade_towers.hpp"

#include <algorithm>
#include <cmath>

#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "game/world_place.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

// The pace of a blade: one step every fiftieth of a second.
constexpr double kStepSeconds = 0.02;
// An arrived blade's outward step interval: long enough that it never steps again.
constexpr float kArrivedStepSeconds = 200.0f;

// A zero vector stays zero instead of being divided by its length.
Vec2 normalised(Vec2 v) {
    const float length = std::hypot(v.x, v.y);
    return length > 0.0f ? Vec2{v.x / length, v.y / length} : Vec2{};
}

// The value can come to rest slightly below zero, which the clamp in showFill hides.
void countDown(float& value, float dt) {
    if (value >= 0.0f) value -= dt;
}

void showFill(Scene& scene, ObjectRef image, float value, float full) {
    GameObject* bar = scene.get(image);
    if (!bar || !bar->ui) return;
    bar->ui->fillAmount = full > 0.0f ? std::clamp(value / full, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// ---- The towers ----

void BladeTower::onFirstFrame() {
    *row_->recharge = loadFloat(engine().store(), "SaveRechargeTower", defoltTimeRechargeTower);
    // The stored recharge must be loaded first, since charge reads it for both the bar and the
    // wait.
    charge();
}

// An uncharged tower ignores the button. The side flag goes up before the blade is created,
// because the blade's first frame depends on it.
void BladeTower::ActivateButtonTower() {
    if (!boolRecharge) return;
    *row_->active = 1;
    fire(effect, row_->effect);
    const GameObject* point = scene().get(home);
    scene().instantiate(blade, point ? point->position() : object().position());
    charge();
}

// The bar's value and the wait are two separate clocks started from the same number. Only the end
// of the wait makes the tower ready; the bar merely shows the time.
void BladeTower::charge() {
    *row_->barValue = *row_->recharge;
    boolRecharge = false;
    start(chargeFor(*row_->recharge, &boolRecharge));
}

// The flag is the tower's own member, and the routine dies with the tower.
Routine BladeTower::chargeFor(double seconds, bool* charged) {
    co_await wait(seconds);
    *charged = true;
}

// ---- The blade ----

void TimeLifeTower::describe(Describe<Self>& d) {
    d.FIELD(TimeLifeBlade)
        .FIELD(SpawnTowerRightPosition)
        .FIELD(SpawnTowerLeftPosition)
        .FIELD(PositionByttonTowerRight)
        .FIELD(PositionByttonTowerLeft)
        .FIELD(speedMoveBlade)
        .FIELD(dirRight)
        .FIELD(dirLeft)
        .FIELD(activeTowerNowRight)
        .FIELD(activeTowerNowLeft)
        .FIELD(vectorTowerRight)
        .FIELD(vectorTowerLeft)
        .FIELD(fixedUndataMyRught)
        .FIELD(fixedUndataMyLeft)
        .HANDLER(MoveRightBlade)
        .HANDLER(MoveLeftBlade)
        .HANDLER(MoveBackRightBlade)
        .HANDLER(MoveBackLeftBlade);
}

void TimeLifeTower::onFirstFrame() {
    const auto ref = [&](const char* name) {
        const GameObject* o = scene().find(name);
        return o ? ObjectRef{o->handle()} : ObjectRef{};
    };
    SpawnTowerRightPosition = ref(named::SpawnRightTower);
    SpawnTowerLeftPosition = ref(named::SpawnLeftTower);
    PositionByttonTowerRight = ref(named::ButtonActivateTowerRigft);
    PositionByttonTowerLeft = ref(named::ButtonActivateTowerLeft);
    // The button's place is taken once, so a button that moves later does not change where this
    // blade stops.
    if (const GameObject* b = scene().get(PositionByttonTowerRight)) vectorTowerRight = worldPlace(engine(), *b);
    if (const GameObject* b = scene().get(PositionByttonTowerLeft)) vectorTowerLeft = worldPlace(engine(), *b);
    fixedUndataMyRught = static_cast<float>(kStepSeconds);
    fixedUndataMyLeft = static_cast<float>(kStepSeconds);
    // The side comes from the right flag. When both towers fired in one frame both
    // flags are up, and each new blade takes the side whose home it stands at, so
    // neither sets off the wrong way across the field.
    bool right = activeTowerNowRight == 1;
    // With homes at 5 and -5, a blade at 5 compares 0 with 10 and goes right. It lowers only the
    // right flag, so the blade at -5 then finds the left one alone.
    if (right && activeTowerNowLeft == 1) {
        const GameObject* rightHome = scene().get(SpawnTowerRightPosition);
        const GameObject* leftHome = scene().get(SpawnTowerLeftPosition);
        const float x = object().position().x;
        if (rightHome && leftHome)
            right = std::abs(x - rightHome->position().x) <= std::abs(x - leftHome->position().x);
    }
    if (right) {
        activeTowerNowRight = 0;
        MoveRightBlade();
        return;
    }
    turned_ = true;
    const Vec2 s = object().localScale();
    object().setLocalScale({-s.x, s.y});
    activeTowerNowLeft = 0;
    MoveLeftBlade();
}

// At a step of 0.1, the right blade goes out with dirLeft and side 1, moving x by -0.1. The left
// one has dirRight and side -1, also giving -0.1, which turned_ flips to +0.1.
void TimeLifeTower::step(Vec2 dir, float length) {
    const Vec2 d = normalised(dir);
    const float x = d.x * length;
    const Vec3 p = object().position();
    object().setPosition({p.x + (turned_ ? -x : x), p.y + d.y * length, p.z});
}

Routine TimeLifeTower::out(float& interval, const Vec2& dir, float side, const Vec2& button,
                           void (TimeLifeTower::*home)()) {
    for (;;) {
        co_await wait(interval);
        step(dir, side * speedMoveBlade);
        // For the right blade at 3 with its button at 2.5, the difference 0.5 is positive and it
        // steps on. It stops at the button's x or less than a step past it. For the left blade,
        // side flips the sign of the test.
        if (side * (object().position().x - button.x) > 0.0f) continue;
        interval = kArrivedStepSeconds;
        co_await wait(TimeLifeBlade);
        (this->*home)();
        co_return;
    }
}

Routine TimeLifeTower::back(const Vec2& dir, float side, const char* home) {
    for (;;) {
        co_await wait(kStepSeconds);
        step(dir, side * speedMoveBlade);
        // The home is looked up again after each step; if it is gone, the blade is removed rather
        // than left travelling with no end.
        const GameObject* point = scene().find(home);
        if (!point || side * (point->position().x - object().position().x) <= 0.0f) {
            object().remove();
            co_return;
        }
    }
}

// ---- The bars ----

void TowerBar::onPhysicsStep(float dt) { countDown(*row_->value, dt); }

// With 4 seconds left of a 10 second recharge the bar shows 0.4.
void TowerBar::onFrame(float) { showFill(scene(), image, *row_->value, *row_->full); }

}  // namespace hg::game
