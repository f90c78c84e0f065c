#pragma once
// The protocol every zombie and boss follows: a per-level health whose current value
// is stored, a walk set every physics step, damage taken by the other object's
// contact tag (with a poison timer and a barrier timer), the hit handling, and a
// timed death that reports the kill once and removes the enemy.
#include "game/inherited_field.hpp"
#include "game/scene_names.hpp"
#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/registry.hpp"
#include "platform/scene.hpp"

namespace hg::game {

// What tells one enemy class from another in the protocol. A null name means the
// class has no such thing.
struct EnemyKind {
    const char* healthKey;      // stored current health (float); none keeps the template's health
    const char* attackTrigger;  // a solid contact with the barrier or the home begins
    const char* walkTrigger;    // ... and ends
    const char* deathTrigger;   // the death routine starts
    bool barrierBites = true;   // pressed against the barrier, it takes the barrier's bites
    bool splitDeath = false;    // the death sound falls halfway through the death wait
};

class EnemyProtocol : public Behaviour {
public:
    float speed = 0.0f;
    float AttackDelayPoison = 0.0f;
    float _attackDelayPoison = 0.0f;
    bool boolPoison = false;
    float AttackDelayBarrier = 0.0f;
    float _attackDelayBarrier = 0.0f;
    float timeAnimatedDeath = 0.0f;
    bool boolStopMove = false;
    ObjectRef rb;
    TemplateRef SpotBloodObj;

    void onFirstFrame() override;
    void onPhysicsStep(float dt) override;
    void onFrame(float dt) override;
    void onTriggerBegin(const Contact& c) override;
    void onTriggerEnd(const Contact& c) override;
    void onContactBegin(const Contact& c) override;
    void onContactContinue(const Contact& c) override;
    void onContactEnd(const Contact& c) override;

    // Hit handling, after every damage: sound, blood, and at 0 health or below the death.
    void DestroyObject();

protected:
    explicit EnemyProtocol(const EnemyKind& kind) : kind_(&kind) {}

    // The class's own health fields and animator reference.
    virtual float& health() = 0;
    virtual float defaultHealth() const = 0;
    // The animator field, or null for a class without one.
    virtual ObjectRef* animator() = 0;
    // Death step 7: classes that keep their numbers up ask for a replacement.
    virtual void requestReplacement() {}
    // The death report: score first, then the kill count.
    virtual void reportDeath() = 0;

    // After the damage checks of a solid contact with the barrier or the home, begun and ended.
    virtual void meetDefence(const Contact& c);
    virtual void leaveDefence(const Contact& c);

    // A level handler: the level's health comes into force and is stored.
    void applyLevel(float levelHealth);
    // The dead keep their death animation: no other trigger reaches the animator once dying.
    void animate(const char* trigger);
    bool dying() const { return dying_; }

    // Every enemy's calls: the hit and death sounds, and the coin of a kill.
    static constexpr NamedCall kHitSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "ApZombieHitEffect"};
    static constexpr NamedCall kDeathSound{named::APeffectDamageZombie, "PlayEffectDamageZombie",
                                           "ApZombieDestroyEffect"};
    static constexpr NamedCall kKillCoin{named::Spawner, "SpawnCoin", "OnSpawnCoinZombie"};
    // The kill count hears of every kill (the score of each kind is the kind's own call).
    static constexpr NamedCall kKillCount{named::GameManagerProgresGame, "ProgresGame", "OnDeathEnemyEvent"};

    // The fields every class shares, after its health fields, in the protocol's order.
    template <class D>
    static void describeShared(Describe<D>& d) {
        describeTimers(d, true);
        describeDeathTime(d);
        describeBody(d);
    }
    // The same in three parts, for classes with fields of their own in between:
    // the poison timer, and the barrier timer where the class has one;
    template <class D>
    static void describeTimers(Describe<D>& d, bool barrierTimer) {
        using Self = D;
        d.INHERITED_FIELD(AttackDelayPoison).INHERITED_FIELD(_attackDelayPoison).INHERITED_FIELD(boolPoison);
        if (barrierTimer) d.INHERITED_FIELD(AttackDelayBarrier).INHERITED_FIELD(_attackDelayBarrier);
    }
    // the death wait;
    template <class D>
    static void describeDeathTime(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(timeAnimatedDeath);
    }
    // the body, the blood, and the named objects every enemy talks to.
    template <class D>
    static void describeBody(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(boolStopMove)
            .INHERITED_FIELD(rb)
            .INHERITED_FIELD(SpotBloodObj)
            .calls(kHitSound)
            .calls(kDeathSound)
            .calls(kKillCoin)
            .calls(kKillCount);
    }

private:
    void takeDamage(int amount);
    void setTrigger(const char* trigger);
    Routine AnimatedDeath();

    const EnemyKind* kind_;
    bool dying_ = false;
};

}  // namespace hg::game
