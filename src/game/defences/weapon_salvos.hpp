#pragma once
// The two bought weapons that strike the field at random points of the weapon
// lane: a salvo of missiles, each a short-lived blast zone, and a salvo of poison
// bottles, each breaking into a pool that stays a while. While a salvo runs its
// button is disabled and a clock stands over it. The enemies take the damage on
// their side when they enter a zone.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

// What both salvo spawners share: the button held while a salvo runs, and the
// landing point.
class WeaponSalvo : public Behaviour {
protected:
    // Running: the clock shows and the button takes no taps; idle: the other way round.
    void holdButton(ObjectRef button, ObjectRef clock, bool running);
    // A point of the weapon lane's width, at a height of the spawner's own band.
    Vec3 landingPoint(float minY, float maxY);
};

class SpawnMissileSalvo final : public WeaponSalvo {
    HG_BEHAVIOUR(SpawnMissileSalvo);

    TemplateRef Missile;
    ObjectRef ButtonActiveMissile;
    ObjectRef ImageClock;
    int defoltCountMissile = 0;
    static inline int countMissile = 0;  // missiles per salvo this run; the upgrade shop raises it
    float timeRechargeMissile = 1.0f;
    int i = 1;  // the next missile of the running salvo, from 1
    float minYweapon = 0.0f;
    float maxYweapon = 0.0f;
    Event APStartMissileEvent;
    Event APExplosionMissile;

    void onFirstFrame() override;

    void OnSpawnMissileEvent();
    // The next missile, or the end of the salvo once the count is reached.
    void SpawnMissile();
    void StopStawnNextMissile() { holdButton(ButtonActiveMissile, ImageClock, true); }
    void StartStawnNextMissile() { holdButton(ButtonActiveMissile, ImageClock, false); }
    void Recharge() { start(missileAfter(timeRechargeMissile)); }

    static void describe(Describe<Self>& d);

private:
    Routine missileAfter(double seconds);
};

class SpawnPoison final : public WeaponSalvo {
    HG_BEHAVIOUR(SpawnPoison);

    TemplateRef Poison;
    ObjectRef ButtonActivePoison;
    ObjectRef ImageClock;
    int defoltCountPoison = 0;
    static inline int countPoison = 0;  // bottles per salvo this run; the upgrade shop raises it
    float timeRechargePoison = 1.0f;
    int i = 1;  // the next bottle of the running salvo, from 1
    float minYweapon = 0.0f;
    float maxYweapon = 0.0f;
    Event ApStartPosinEvent;
    Event ApBreakBottlePoisonEven;
    Event ApPoisonEffect;

    // Also loads the pools' lifetime, which the shop raises before any pool has spread.
    void onFirstFrame() override;

    void OnSpawnPoisonEvent();
    // The next bottle, or the end of the salvo once the count is reached.
    void SpawnPoison_();
    void StopStawnNextPoison() { holdButton(ButtonActivePoison, ImageClock, true); }
    void StartStawnNextPoison() { holdButton(ButtonActivePoison, ImageClock, false); }
    // One bottle, whatever the count.
    void PoisonEffect() { start(bottle()); }
    void Recharge() { start(bottleAfter(timeRechargePoison)); }

    static void describe(Describe<Self>& d);

private:
    // The bottle breaks 0.3 s before its pool spreads; the next one follows so
    // that pools land a whole recharge apart.
    Routine bottle();
    Routine bottleAfter(double seconds);
};

// A missile's blast zone lasts one second.
class TimeLifeMissile final : public Behaviour {
    HG_BEHAVIOUR(TimeLifeMissile);

    void onFirstFrame() override;

    static void describe(Describe<Self>&) {}
};

class TimeLifePoison final : public Behaviour {
    HG_BEHAVIOUR(TimeLifePoison);

    int defoltTimeLifePoison = 0;
    static inline int timeFifePoison = 0;  // seconds a pool lasts this run; the upgrade shop raises it

    void onFirstFrame() override;
    // The pool's lifetime counts from its first physics step, when it can first touch.
    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) { d.FIELD(defoltTimeLifePoison).FIELD(timeFifePoison); }

private:
    bool counting_ = false;
};

}  // namespace hg::game
