#include "game/enemies/enemy_protocol.hpp"

#include <string>

#include "game/economy/coins.hpp"
#include "game/player/records.hpp"
#include "game/progress/damage_values.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/physics/physics.hpp"

namespace hg::game {

void EnemyProtocol::onFirstFrame() {
    // Without a key the template's health stands.
    if (row_->healthKey) health[0] = loadFloat(engine().store(), row_->healthKey, defaultHealth);
    boolStopMove = false;
    if (row_->animator) animator = ObjectRef{object().handle()};
    // A template cannot name itself in scene data: an unset body is the enemy's own.
    if (!rb) rb = ObjectRef{object().handle()};
    walk();
    listenForPoison();
}

void EnemyProtocol::walk() {
    if (rb.handle == object().handle())
        holdVelocity(boolStopMove ? Vec2{} : Vec2{0.0f, speed});
    else
        holdVelocity(std::nullopt);
}

void EnemyProtocol::onPhysicsStep(float) {
    // Whatever pushed the enemy sideways, it walks straight down again.
    if (GameObject* body = scene().get(rb)) body->setVelocity(boolStopMove ? Vec2{} : Vec2{0.0f, speed});
}

void EnemyProtocol::onFrame(float dt) {
    if (!boolPoison) return;
    // The countdown starts at 0, so the first tick falls on the first frame inside the poison.
    if (_attackDelayPoison <= 0.0f) {
        takeDamage(DamagePoison::damsgePoison);
        _attackDelayPoison = AttackDelayPoison;
    } else {
        _attackDelayPoison -= dt;
    }
}

void EnemyProtocol::onTriggerBegin(const Contact& c) {
    if (c.otherTag == tags::Poison) poisoned(true);
    if (c.otherTag == tags::Missile) takeDamage(DamageMissile::damsgeMissile);
    if (c.otherTag == tags::LastChance) takeDamage(DamageLastChance::damageLastChance);
}

void EnemyProtocol::onTriggerEnd(const Contact& c) {
    // Leaving keeps the countdown where it was.
    if (c.otherTag == tags::Poison) poisoned(false);
}

void EnemyProtocol::poisoned(bool inside) {
    boolPoison = inside;
    listenForPoison();
    // The enemy's own look says it is inside: its animator tints it.
    object().setAnimBool(triggers::Poisoned, inside);
}

void EnemyProtocol::onContactBegin(const Contact& c) {
    if (c.otherTag == tags::Bullet) takeDamage(DamageBullet::damageBullet);
    if (c.otherTag == tags::Cliner) takeDamage(DamageCliner::damsgeCliner);
    if (c.otherTag == tags::Tower) takeDamage(DamageTower::damsgeTower);
    if (c.otherTag == tags::Barrier || c.otherTag == tags::Home) meetDefence(c);
}

void EnemyProtocol::meetDefence(const Contact&) { animate(row_->attackTrigger); }

void EnemyProtocol::onContactContinue(const Contact& c) {
    if (!row_->barrierBites) return;
    // Any continuing contact fills the accumulator, once per contact: a crowded enemy bites sooner.
    if (_attackDelayBarrier < AttackDelayBarrier) {
        _attackDelayBarrier += static_cast<float>(Physics::kStep);
        return;
    }
    // Full: it stays full until the barrier is touched, which then takes the bite at once.
    if (c.otherTag != tags::Barrier) return;
    health[0] -= static_cast<float>(DamageBarrier::damsgeBarrier);
    // A bite of nothing is no hit: no sound, no blood, no bar.
    if (DamageBarrier::damsgeBarrier > 0) {
        healthChanged();
        DestroyObject();
    }
    _attackDelayBarrier = 0.0f;
}

void EnemyProtocol::onContactEnd(const Contact& c) {
    if (c.otherTag == tags::Barrier || c.otherTag == tags::Home) leaveDefence(c);
}

void EnemyProtocol::leaveDefence(const Contact&) { animate(row_->walkTrigger); }

void EnemyProtocol::takeDamage(int amount) {
    health[0] -= static_cast<float>(amount);
    healthChanged();
    DestroyObject();
}

void EnemyProtocol::DestroyObject() {
    call(kHitSound);
    const Vec3 at = object().position();
    if (SpotBloodObj) scene().instantiate(SpotBloodObj, at);
    if (health[0] > 0.0f) return;

    dying_ = true;
    boolStopMove = true;
    walk();
    object().setColliderTrigger(true);
    if (row_->bossCoins) {
        SpawnCoin::spawnCoinPositionBoss = at.xy();
        call(kBossCoins);
    } else {
        SpawnCoin::spawnCoinOnePosition = at.xy();
        call(kKillCoin);
    }
    requestReplacement();
    start(AnimatedDeath());
}

Routine EnemyProtocol::AnimatedDeath() {
    setTrigger(row_->deathTrigger);
    if (row_->splitDeath) {
        co_await wait(timeAnimatedDeath * 0.5f);
        if (object().removing()) co_return;
        call(row_->deathSound);
        co_await wait(timeAnimatedDeath * 0.5f);
    } else {
        call(row_->deathSound);
        co_await wait(timeAnimatedDeath);
    }
    // Hits during the death wait start further routines, and other routines may remove the
    // enemy (an explosion): the first one to end reports the kill or takes it away unreported.
    if (object().removing()) co_return;
    reportDeath();
    object().remove();
}

void EnemyProtocol::reportDeath() {
    call(row_->score);
    call(kKillCount);
    Records::killed(engine(), object().tag());
}

void EnemyProtocol::applyLevel(float levelHealth) {
    health[0] = levelHealth;
    storeFloat(engine().store(), row_->healthKey, levelHealth);
}

void EnemyProtocol::animate(const char* trigger) {
    // Contacts ended by the turn to a trigger, shots fired while dying, a jump landing after
    // the death: none of them may take the death look away.
    if (!dying_) setTrigger(trigger);
}

void EnemyProtocol::setTrigger(const char* trigger) {
    if (!trigger || !row_->animator) return;
    if (GameObject* a = scene().get(animator)) a->setAnimTrigger(trigger);
}

}  // namespace hg::game
