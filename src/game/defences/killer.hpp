#pragma once
// The killer, the player's gun at the bottom of the field: it slides under the oldest
// finger still down and, while any finger is down, fires bullets up the field at the
// reload rate. Fingers on a full-screen panel are the panel's and count for neither.
// Steering runs every frame (paused too, unless told to ignore touches); firing runs
// every physics step, so a paused game never fires. Animations named here are played
// on the object the field refers to, under the field's own name.
#include "platform/core/behaviour.hpp"
#include "platform/input/input.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// On the gun: follows the oldest finger still down sideways. When that finger lifts
// and another is still down, the gun glides over to it in `timeHandOver` seconds of
// real time instead of jumping across the field.
class MoveKiller final : public Behaviour {
    HG_BEHAVIOUR(MoveKiller);
    Vec2 ScreenPosition;  // pixels
    Vec2 WorldPosition;   // world units
    bool activePause = false;
    float timeHandOver = 0.0f;

    void onFirstFrame() override { activePause = false; }
    void onFrame(float dt) override;
    void StopKiller() { activePause = true; }
    void StartKiller() { activePause = false; }

    static void describe(Describe<MoveKiller>& d) {
        d.FIELD(ScreenPosition).FIELD(WorldPosition).FIELD(activePause).FIELD(timeHandOver)
            .HANDLER(StopKiller).HANDLER(StartKiller);
    }

private:
    bool _steered = false;  // a finger steered at the last steering frame
    FingerId _steeringFinger = 0;
    float _handOverFrom = 0.0f;  // the gun's x when steering changed hands
    float _handOverLeft = 0.0f;  // seconds of the glide still to go
};

// On "Spawner": fires while a finger is down, at most once every `timeRechargeBullet` seconds.
class SpawnBullets final : public Behaviour {
    HG_BEHAVIOUR(SpawnBullets);
    ObjectRef SpawnPosition;
    TemplateRef Bullet;
    bool boolKiller = false;  // true once firing has been stopped for the run
    float defoltTimeRechargeBullet = 0.0f;
    float timeShot = 0.0f;  // until the next shot may go; at or below 0 a new touch fires at once
    static inline float timeRechargeBullet = 0.0f;
    ObjectRef KilerAnimator;
    ObjectRef ShotBulletAnimator;
    Event ApShotKillerEffectEvent;

    void onFirstFrame() override;
    void onPhysicsStep(float dt) override;
    void StopSpawnBullet() { boolKiller = true; }
    void StartSpanBullet() { boolKiller = false; }

    static void describe(Describe<SpawnBullets>& d) {
        d.FIELD(SpawnPosition)
            .FIELD(Bullet)
            .FIELD(boolKiller)
            .FIELD(defoltTimeRechargeBullet)
            .FIELD(timeShot)
            .FIELD(timeRechargeBullet)
            .FIELD(KilerAnimator)
            .FIELD(ShotBulletAnimator)
            .FIELD(ApShotKillerEffectEvent)
            .HANDLER(StopSpawnBullet)
            .HANDLER(StartSpanBullet);
    }
};

// On the bullet template: flies straight, vanishes past `distance` or on an enemy or the cliner.
class SpeedBullet final : public Behaviour {
    HG_BEHAVIOUR(SpeedBullet);
    float speed = 0.0f;  // world units per second
    Vec2 dir;
    float distance = 0.0f;  // world height above which the bullet is gone

    void onPhysicsStep(float dt) override;
    void onContactBegin(const Contact& c) override;

    static void describe(Describe<SpeedBullet>& d) { d.FIELD(speed).FIELD(dir).FIELD(distance); }
};

// On "GameManagerKiller": shows and hides the gun.
class KillerOutSideCavera final : public Behaviour {
    HG_BEHAVIOUR(KillerOutSideCavera);
    ObjectRef Killer;

    void KillerOut();
    void KillerIn();

    static void describe(Describe<KillerOutSideCavera>& d) { d.FIELD(Killer).HANDLER(KillerOut).HANDLER(KillerIn); }
};

}  // namespace hg::game
