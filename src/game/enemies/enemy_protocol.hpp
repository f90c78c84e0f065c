#pragma once
// The protocol every zombie and boss follows: a per-level health whose current value
// is stored, a walk set every physics step, damage taken by the other object's
// contact tag (with a poison timer and a barrier timer), the hit handling, and a
// timed death that reports the kill once and removes the enemy.
#include "game/family.hpp"
#include "game/scene_names.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

// The zombies' death sound; bosses have their own.
inline constexpr NamedCall kZombieDeathSound{named::APeffectDamageZombie, "PlayEffectDamageZombie",
                                             "ApZombieDestroyEffect"};

// What tells one enemy class from another: the names of its own fields and handlers,
// its stored key, its animation triggers and the score call of its kill. A null name
// means the class has no such thing.
struct EnemyRow {
    const char* healthKey;      // stored current health (float); none: the template's health, no levels
    const char* defaultHealth;  // field: the health when nothing is stored (none without a key)
    const char* health;         // fields: this name and 0 to 4 (without a key: 0 only)
    LevelHandlerNames levelHandlers;  // without a key: none
    const char* animator;       // field: the animated object
    const char* deathReport;    // handler: the kill's reports, once the death has played
    NamedCall score;            // the kill's score
    const char* attackTrigger;  // a solid contact with the barrier or the home begins
    const char* walkTrigger;    // ... and ends
    const char* deathTrigger;   // the death routine starts
    bool barrierTimer = true;   // it has the barrier timer's fields
    bool barrierBites = true;   // pressed against the barrier, it takes the barrier's bites
    bool splitDeath = false;    // the death sound falls halfway through the death wait
    NamedCall deathSound = kZombieDeathSound;  // as the death routine starts
    bool bossCoins = false;     // its death drops the boss batch of coins instead of one
};

class EnemyProtocol : public Behaviour {
public:
    float speed = 0.0f;
    float defaultHealth = 0.0f;
    PerLevel<float> health{};  // [0] the health now
    float AttackDelayPoison = 0.0f;
    float _attackDelayPoison = 0.0f;
    bool boolPoison = false;
    float AttackDelayBarrier = 0.0f;
    float _attackDelayBarrier = 0.0f;
    float timeAnimatedDeath = 0.0f;
    bool boolStopMove = false;
    ObjectRef rb;
    TemplateRef SpotBloodObj;
    ObjectRef animator;

    void onFirstFrame() override;
    void onPhysicsStep(float dt) override;
    void onFrame(float dt) override;
    void onTriggerBegin(const Contact& c) override;
    void onTriggerEnd(const Contact& c) override;
    void onContactBegin(const Contact& c) override;
    void onContactContinue(const Contact& c) override;
    void onContactEnd(const Contact& c) override;
    void onFieldWritten() override {
        walk();
        listenForPoison();
    }
    // A class whose own onFrame does more than the poison's countdown: it hears every frame.
    virtual bool hearsEveryFrame() const { return false; }

    // Hit handling, after every damage: sound, blood, and at 0 health or below the death.
    void DestroyObject();
    // The death report: score first, then the kill count.
    virtual void reportDeath();
    // A level handler: the level's health comes into force and is stored.
    template <int Level>
    void onLevel() {
        applyLevel(health[Level]);
    }

    // A member's fields and handlers, in the order scene data lists them: its health, the
    // timers, `afterTimers`, the death wait, `afterDeathTime`, the body, its animator and
    // handlers. Members add their own handlers after it.
    struct Nothing {
        template <class D>
        void operator()(Describe<D>&) const {}
    };
    template <class D, class AfterTimers = Nothing, class AfterDeathTime = Nothing>
    static void describeRow(Describe<D>& d, const EnemyRow& row, AfterTimers afterTimers = {},
                            AfterDeathTime afterDeathTime = {});

protected:
    explicit EnemyProtocol(const EnemyRow& row) : row_(&row) {}

    // After every change of `speed`, `boolStopMove` or `rb`: the walk straight along y, or
    // standing still once stopped. The platform holds it for the enemy's own body from step
    // to step; onPhysicsStep sets it on another body that `rb` names.
    virtual void walk();

    // Death step 7: classes that keep their numbers up ask for a replacement.
    virtual void requestReplacement() {}
    // After every subtraction from the health, before the hit handling.
    virtual void healthChanged() {}

    // After the damage checks of a solid contact with the barrier or the home, begun and ended.
    virtual void meetDefence(const Contact& c);
    virtual void leaveDefence(const Contact& c);

    // The dead keep their death animation: no other trigger reaches the animator once dying.
    void animate(const char* trigger);
    bool dying() const { return dying_; }

    // Every enemy's calls: the hit and death sounds, the coin of a kill, and the kill count.
    static constexpr NamedCall kHitSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "ApZombieHitEffect"};
    static constexpr NamedCall kKillCoin{named::Spawner, "SpawnCoin", "OnSpawnCoinZombie"};
    static constexpr NamedCall kBossCoins{named::Spawner, "SpawnCoin", "OnSpawnCoinBoss"};
    static constexpr NamedCall kKillCount{named::GameManagerProgresGame, "ProgresGame", "OnDeathEnemyEvent"};

private:
    // In or out of a poison pool: the poisoned state and its look.
    void poisoned(bool inside);
    // Frames matter to an enemy only while it is poisoned, unless its class says otherwise:
    // out of the poison a crowd costs the frame pass nothing.
    void listenForPoison() { hearFrames(boolPoison || hearsEveryFrame()); }
    void takeDamage(int amount);
    void setTrigger(const char* trigger);
    void applyLevel(float levelHealth);
    Routine AnimatedDeath();

    const EnemyRow* row_;
    bool dying_ = false;
};

template <class D, class AfterTimers, class AfterDeathTime>
void EnemyProtocol::describeRow(Describe<D>& d, const EnemyRow& row, AfterTimers afterTimers,
                                AfterDeathTime afterDeathTime) {
    using Self = D;
    static_assert(std::is_same_v<decltype(&D::onFrame), void (EnemyProtocol::*)(float)> ||
                      !std::is_same_v<decltype(&D::hearsEveryFrame), bool (EnemyProtocol::*)() const>,
                  "a class with an onFrame of its own hears every frame");
    d.INHERITED_FIELD(speed);
    if (row.healthKey) {
        d.field(row.defaultHealth, static_cast<float D::*>(&EnemyProtocol::defaultHealth));
        describeLevels(d, row.health, &EnemyProtocol::health);
    } else {
        d.element(std::string(row.health) + "0", static_cast<PerLevel<float> D::*>(&EnemyProtocol::health), 0);
    }
    d.INHERITED_FIELD(AttackDelayPoison).INHERITED_FIELD(_attackDelayPoison).INHERITED_FIELD(boolPoison);
    if (row.barrierTimer) d.INHERITED_FIELD(AttackDelayBarrier).INHERITED_FIELD(_attackDelayBarrier);
    afterTimers(d);
    d.INHERITED_FIELD(timeAnimatedDeath);
    afterDeathTime(d);
    d.INHERITED_FIELD(boolStopMove).INHERITED_FIELD(rb).INHERITED_FIELD(SpotBloodObj);
    if (row.animator) d.field(row.animator, static_cast<ObjectRef D::*>(&EnemyProtocol::animator));
    if (row.healthKey) describeLevelHandlers<D, EnemyProtocol>(d, row.levelHandlers);
    d.handler("DestroyObject", &EnemyProtocol::DestroyObject)
        .handler(row.deathReport, &EnemyProtocol::reportDeath)
        .calls(kHitSound)
        .calls(row.deathSound)
        .calls(row.bossCoins ? kBossCoins : kKillCoin)
        .calls(row.score)
        .calls(kKillCount);
}

}  // namespace hg::game
