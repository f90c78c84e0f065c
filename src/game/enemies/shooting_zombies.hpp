#pragma once
// The shooting zombies: they follow the enemy protocol down to a stop height, stand
// there for good and fire the bullet of their template at the defences below until
// they are removed, through their death too. `ShotFourthZombie` draws its height at
// random and has per-level health; the three variants of the third boss event stop
// at fixed heights and keep their template's health whatever the level.
#include "game/enemies/enemy_protocol.hpp"
#include "game/family.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

// Far below a physics step, far above the rounding of a hundred float steps: 1.0 - 50 x 0.02
// is not quite 0 in single precision, and must not cost every shot a step.
inline constexpr float kGunCountdownTolerance = 1e-4f;

// The gun of an enemy that stands and shoots (the shooting zombies, the third boss),
// on top of the enemy class `Base`: once at its station, a countdown fires the
// bullet of its template from just off its middle, then again every recharge.
template <class Base>
class EnemyGun : public Base {
public:
    TemplateRef Bullet;
    bool boolStartShot = false;
    Vec2 newVectorSpawn;        // where the last bullet was created
    float timeShot = 0.0f;      // countdown to the next shot; the scene value delays the first
    float timeRechargeBullet = 0.0f;
    float distanceStartBullet = 0.0f;  // added to the enemy's y: where bullets appear

    template <class D>
    static void describeGun(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(Bullet)
            .INHERITED_FIELD(boolStartShot)
            .INHERITED_FIELD(newVectorSpawn)
            .INHERITED_FIELD(timeShot)
            .INHERITED_FIELD(timeRechargeBullet)
            .within(kIntervalRange.lo, kIntervalRange.hi)
            .INHERITED_FIELD(distanceStartBullet);
    }

protected:
    using Base::Base;

    // Its own physics step walks it to its station and stands it there, every step.
    void walk() override {}

    // One physics step of the gun, `shotSound` at each shot.
    void stepGun(float dt, const NamedCall& shotSound) {
        if (!boolStartShot) return;
        if (timeShot > kGunCountdownTolerance) {
            timeShot -= dt;
            return;
        }
        this->animate(triggers::AtackTrigger);
        const Vec3 at = this->object().position();
        newVectorSpawn = {at.x, at.y + distanceStartBullet};
        this->call(shotSound);
        if (Bullet) this->scene().instantiate(Bullet, {newVectorSpawn.x, newVectorSpawn.y, 0.0f});
        timeShot = timeRechargeBullet;
    }
};

// A shooter's row: the enemy's, and the name of its fixed stop height if it has one.
struct ShooterRow : EnemyRow {
    const char* stopField;
};

// What every shooting zombie has besides the protocol: its gun and its stop height.
class ShootingZombie : public EnemyGun<EnemyProtocol> {
public:
    float stapPosition = 0.0f;  // the fixed stop height, for those that have one

    void onFirstFrame() override;
    // Shooting first, then the walk: strictly below the stop height it stops and shoots for good.
    void onPhysicsStep(float dt) override;

    // The enemy's fields with, after the timers, `own` fields, the stop height and the gun.
    template <class D, class Own = Nothing>
    static void describeRow(Describe<D>& d, const ShooterRow& row, Own own = {}) {
        EnemyProtocol::describeRow(d, row, [&](Describe<D>& gun) {
            own(gun);
            if (row.stopField) gun.field(row.stopField, static_cast<float D::*>(&ShootingZombie::stapPosition));
            describeGun(gun);
        });
        d.calls(kShotSound);
    }

protected:
    explicit ShootingZombie(const ShooterRow& row) : EnemyGun(row) {}
    virtual float stopHeight() const { return stapPosition; }

    // Every shooter's kill scores as the fourth zombie's; shooters stand where they stopped,
    // with no walking animation to return to.
    static constexpr ShooterRow eventRow(const char* animatorField, const char* stopField) {
        return {{.healthKey = nullptr,
                 .defaultHealth = nullptr,
                 .health = "healthShotFourthZombie",
                 .levelHandlers = {},
                 .animator = animatorField,
                 .deathReport = "DeathShotFourthZombieEvent",
                 .score = kScoreShotFourthZombie,
                 .attackTrigger = nullptr,
                 .walkTrigger = nullptr,
                 // Without an animator the death sound marks the middle of the death instead.
                 .deathTrigger = animatorField ? triggers::DeathTrigger : nullptr,
                 .splitDeath = animatorField == nullptr},
                stopField};
    }
    static constexpr NamedCall kScoreShotFourthZombie{named::GameManagerScore, "ScoreInGame",
                                                      "OnDeathShotFourthZombieEvent"};

private:
    static constexpr NamedCall kShotSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "APShotZombie"};
};

class ShotFourthZombie final : public FamilyMember<ShotFourthZombie, ShootingZombie> {
    HG_BEHAVIOUR(ShotFourthZombie);
    static constexpr ShooterRow kRow{
        {.healthKey = "SaveHealthShotFourthZombie",
         .defaultHealth = "defoltHealthShotFourthZombie",
         .health = "healthShotFourthZombie",
         .levelHandlers = {"OnChangeHealthShotFourthZombie_1_", "OnChangeHealthShotFourthZombie_2_",
                           "OnChangeHealthShotFourthZombie_3_", "OnChangeHealthShotFourthZombie_4_"},
         .animator = "FoutrhShotZombieAnimator",
         .deathReport = "DeathShotFourthZombieEvent",
         .score = kScoreShotFourthZombie,
         .attackTrigger = nullptr,
         .walkTrigger = nullptr,
         .deathTrigger = triggers::DeathTrigger},
        nullptr};

    float minY = 0.0f;  // bounds of the stop height, both included
    float maxY = 0.0f;
    float randomY = 0.0f;

    void onFirstFrame() override;

    static void describe(Describe<ShotFourthZombie>& d);

private:
    float stopHeight() const override { return randomY; }
};

// The three variants of the third boss event: fixed stop heights, their template's
// health whatever the level; the first alone has an animator.
class ShotFourthZombieEvents1 final : public FamilyMember<ShotFourthZombieEvents1, ShootingZombie> {
    HG_BEHAVIOUR(ShotFourthZombieEvents1);
    static constexpr ShooterRow kRow = eventRow("FoutrhShotZombieAnimator1", "stapPosition1");
};

class ShotFourthZombieEvents2 final : public FamilyMember<ShotFourthZombieEvents2, ShootingZombie> {
    HG_BEHAVIOUR(ShotFourthZombieEvents2);
    static constexpr ShooterRow kRow = eventRow(nullptr, "stapPosition2");
};

class ShotFourthZombieEvents3 final : public FamilyMember<ShotFourthZombieEvents3, ShootingZombie> {
    HG_BEHAVIOUR(ShotFourthZombieEvents3);
    static constexpr ShooterRow kRow = eventRow(nullptr, "stapPosition3");
};

}  // namespace hg::game
