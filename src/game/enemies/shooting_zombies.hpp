#pragma once
// The shooting zombies: they follow the enemy protocol down to a stop height, stand
// there for good and fire the bullet of their template at the defences below until
// they are removed, through their death too. `ShotFourthZombie` draws its height at
// random and has per-level health; the three variants of the third boss event stop
// at fixed heights and keep their template's health whatever the level.
#include <array>

#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

// What every shooter has besides the protocol: its gun.
class ShootingZombie : public EnemyProtocol {
public:
    TemplateRef Bullet;
    bool boolStartShot = false;
    Vec2 newVectorSpawn;        // where the last bullet was created
    float timeShot = 0.0f;      // countdown to the next shot; the scene value delays the first
    float timeRechargeBullet = 0.0f;
    float distanceStartBullet = 0.0f;  // added to the zombie's y: where bullets appear

    void onFirstFrame() override;
    // Shooting first, then the walk: strictly below the stop height it stops and shoots for good.
    void onPhysicsStep(float dt) override;

    void DeathShotFourthZombieEvent();

protected:
    using EnemyProtocol::EnemyProtocol;
    virtual float stopHeight() const = 0;
    void reportDeath() override { DeathShotFourthZombieEvent(); }

    template <class D>
    static void describeGun(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(Bullet)
            .INHERITED_FIELD(boolStartShot)
            .INHERITED_FIELD(newVectorSpawn)
            .INHERITED_FIELD(timeShot)
            .INHERITED_FIELD(timeRechargeBullet)
            .INHERITED_FIELD(distanceStartBullet);
    }
    // The handlers and calls every shooter shares, after its own handlers.
    template <class D>
    static void describeHandlers(Describe<D>& d) {
        d.handler("DestroyObject", &ShootingZombie::DestroyObject)
            .handler("DeathShotFourthZombieEvent", &ShootingZombie::DeathShotFourthZombieEvent)
            .calls(kShotSound)
            .calls(kScoreShotFourthZombie);
    }

private:
    static constexpr NamedCall kShotSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "APShotZombie"};
    static constexpr NamedCall kScoreShotFourthZombie{named::GameManagerScore, "ScoreInGame",
                                                      "OnDeathShotFourthZombieEvent"};
    void shoot();
};

class ShotFourthZombie final : public ShootingZombie {
    HG_BEHAVIOUR(ShotFourthZombie);
    ShotFourthZombie();

    float defoltHealthShotFourthZombie = 0.0f;
    float healthShotFourthZombie0 = 0.0f;
    float healthShotFourthZombie1 = 0.0f;
    float healthShotFourthZombie2 = 0.0f;
    float healthShotFourthZombie3 = 0.0f;
    float healthShotFourthZombie4 = 0.0f;
    float minY = 0.0f;  // bounds of the stop height, both included
    float maxY = 0.0f;
    float randomY = 0.0f;
    ObjectRef FoutrhShotZombieAnimator;

    void onFirstFrame() override;

    void OnChangeHealthShotFourthZombie_1_() { applyLevel(healthShotFourthZombie1); }
    void OnChangeHealthShotFourthZombie_2_() { applyLevel(healthShotFourthZombie2); }
    void OnChangeHealthShotFourthZombie_3_() { applyLevel(healthShotFourthZombie3); }
    void OnChangeHealthShotFourthZombie_4_() { applyLevel(healthShotFourthZombie4); }

    static void describe(Describe<ShotFourthZombie>& d);

private:
    float& health() override { return healthShotFourthZombie0; }
    float defaultHealth() const override { return defoltHealthShotFourthZombie; }
    ObjectRef* animator() override { return &FoutrhShotZombieAnimator; }
    float stopHeight() const override { return randomY; }
};

// The names that tell the three event variants apart; the first alone has an animator.
struct ShotEventRow {
    const char* className;
    const char* stopField;
    const char* animatorField;  // null: no animator
};

inline constexpr std::array<ShotEventRow, 3> kShotEventRows{{
    {"ShotFourthZombieEvents1", "stapPosition1", "FoutrhShotZombieAnimator1"},
    {"ShotFourthZombieEvents2", "stapPosition2", nullptr},
    {"ShotFourthZombieEvents3", "stapPosition3", nullptr},
}};

template <int N>
class ShotFourthZombieEvents final : public ShootingZombie {
public:
    using Self = ShotFourthZombieEvents;
    static constexpr const ShotEventRow& kRow = kShotEventRows[N - 1];
    static constexpr const char* kClassName = kRow.className;

    ShotFourthZombieEvents();

    float healthShotFourthZombie0 = 0.0f;  // its only health: the template's
    float stapPosition = 0.0f;             // the fixed stop height
    ObjectRef animatorRef;

    static void describe(Describe<ShotFourthZombieEvents>& d);

private:
    float& health() override { return healthShotFourthZombie0; }
    float defaultHealth() const override { return healthShotFourthZombie0; }
    ObjectRef* animator() override { return kRow.animatorField ? &animatorRef : nullptr; }
    float stopHeight() const override { return stapPosition; }
};

using ShotFourthZombieEvents1 = ShotFourthZombieEvents<1>;
using ShotFourthZombieEvents2 = ShotFourthZombieEvents<2>;
using ShotFourthZombieEvents3 = ShotFourthZombieEvents<3>;

}  // namespace hg::game
