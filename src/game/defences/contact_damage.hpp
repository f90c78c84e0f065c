#pragma once
// How the home and the barrier take damage from what touches them: bites on
// timers while an enemy keeps touching, and one-off hits when a projectile or an
// exploding enemy first touches. Both defences share the damage fields and the
// checks; each says what a blow does to it.
#include <string>

#include "game/family.hpp"
#include "game/scene_names.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// A bite: one timer per enemy type, shared by every enemy of that type.
template <class T>
struct BiteCheck {
    const char* tag;
    int T::*damage;
    float T::*timer;
};

// One continuing-contact report. Every timer still running advances, whatever
// touches; a full timer waits for its own enemy type and then bites at once. So
// several touching objects advance the timers several times per physics step.
template <class T, class Checks, class TakeDamage>
void runBites(T& self, const Checks& checks, float attackDelay, const std::string& otherTag, float dt,
              TakeDamage&& takeDamage) {
    for (const BiteCheck<T>& check : checks) {
        float& timer = self.*check.timer;
        if (timer < attackDelay) {
            timer += dt;
        } else if (otherTag == check.tag) {
            takeDamage(self.*check.damage);
            timer = 0.0f;
        }
    }
}

// A defence bitten by the zombies and bosses that walk into it and hit by shots and bombs.
class ContactDamage : public Behaviour {
public:
    int damageFirstZombie = 0;
    int damageBossFirst = 0;
    int damageArmoredThirdZombie = 0;
    int damageBossSecond = 0;
    int damageBulletShotFourthZombie = 0;
    int damageBulletBossThird = 0;
    int damageBombFivsZombie = 0;
    int damageBombBossFourth = 0;
    float AttackDelay = 1.0f;
    float _attackDelayFirstZombie = 0.0f;
    float _attackDelayBossFirst = 0.0f;
    float _attackDelayArmoredThirdZombie = 0.0f;
    float _attackDelayBossSecond = 0.0f;

    void onContactBegin(const Contact& c) override;
    void onContactContinue(const Contact& c) override;

protected:
    // What one bite or hit does to the defence.
    virtual void takeDamage(int damage) = 0;
    // The fourth boss's bomb: a plain hit unless the defence says otherwise.
    virtual void bombOfFourthBoss() { takeDamage(damageBombBossFourth); }

    // Every blow on either defence sounds on one player.
    static constexpr NamedCall kHitSound{named::ApBarrierHome, "ApBarrier_HomeEffect", "ApBarrier_HomeEffectEvent"};

    // The fields both defences share, after their health fields.
    template <class D>
    static void describeShared(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(damageFirstZombie)
            .INHERITED_FIELD(damageBossFirst)
            .INHERITED_FIELD(damageArmoredThirdZombie)
            .INHERITED_FIELD(damageBossSecond)
            .INHERITED_FIELD(damageBulletShotFourthZombie)
            .INHERITED_FIELD(damageBulletBossThird)
            .INHERITED_FIELD(damageBombFivsZombie)
            .INHERITED_FIELD(damageBombBossFourth)
            .INHERITED_FIELD(AttackDelay)
            .INHERITED_FIELD(_attackDelayFirstZombie)
            .INHERITED_FIELD(_attackDelayBossFirst)
            .INHERITED_FIELD(_attackDelayArmoredThirdZombie)
            .INHERITED_FIELD(_attackDelayBossSecond)
            .calls(kHitSound);
    }
};

}  // namespace hg::game
