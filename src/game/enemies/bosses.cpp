#include "game/enemies/bosses.hpp"

#include <algorithm>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void Boss::onFirstFrame() {
    EnemyProtocol::onFirstFrame();
    // Only a boss that enters while its event is on stands for the event; one of the
    // ordinary boss spawner leaves the flags alone.
    if (*row_->eventStarted) *row_->bossKilled = false;
    boolSpawnHealthBar = false;
    healthForHealthBar = health[0];
    call(kShakeCamera);
    call(kStartSound);
}

void Boss::onFrame(float dt) {
    if (GameObject* bar = scene().get(imageHeathBossFirst)) {
        const Vec3 at = object().position();
        bar->setPosition({at.x, at.y + uperBossPosition, 0.0f});
    }
    EnemyProtocol::onFrame(dt);
}

void Boss::ReloadHealthBar() {
    if (!boolSpawnHealthBar) {
        GameObject* canvas = scene().find(named::ForHelthBarBoss);
        MyCanvas = canvas ? ObjectRef{canvas->handle()} : ObjectRef{};
        const Vec3 at = object().position();
        GameObject* bar = scene().instantiate(HealhtBarComn, {at.x, at.y + uperBossPosition, 0.0f});
        if (bar) {
            bar->setParent(canvas);
            bar->setLocalScale({1.0f, 1.0f});
            // The bar goes with its boss, however the boss goes: a dead boss's bar left
            // standing on the field would read as a boss still alive.
            object().removeAlong(bar->handle());
        }
        imageHeathBossFirst = bar ? ObjectRef{bar->handle()} : ObjectRef{};
        boolSpawnHealthBar = true;
    }
    GameObject* bar = scene().get(imageHeathBossFirst);
    if (!bar || !bar->ui) return;
    bar->ui->fillAmount = healthForHealthBar > 0.0f ? std::clamp(health[0] / healthForHealthBar, 0.0f, 1.0f) : 0.0f;
}

void Boss::reportDeath() {
    *row_->eventStarted = false;
    *row_->bossKilled = true;
    EnemyProtocol::reportDeath();
}

void BossThird::onFirstFrame() {
    Boss::onFirstFrame();
    boolStartShot = false;
}

void BossThird::onPhysicsStep(float dt) {
    stepGun(dt, kShotSound);
    GameObject* body = scene().get(rb);
    if (!body) return;
    if (object().position().y > maxDistanceWalk) {
        body->setVelocity(boolStopMove ? Vec2{} : Vec2{0.0f, speed});
    } else {
        body->setVelocity({});
        boolStartShot = true;
    }
}

void BossThird::describe(Describe<BossThird>& d) {
    describeRow(d, kRow, [](Describe<BossThird>& own) {
        own.FIELD(maxDistanceWalk);
        describeGun(own);
    });
    d.calls(kShotSound);
}

void BombBossFourth::describe(Describe<BombBossFourth>& d) {
    describeRow(d, kRow, Nothing{}, [](Describe<BombBossFourth>& own) { own.INHERITED_FIELD(timeBlowUp); });
    d.HANDLER(BlowUpZombie).calls(kBlastSound);
}

}  // namespace hg::game
