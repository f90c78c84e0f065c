#pragma once
// The two blade towers at the field's edges. A charged tower's button sends a
// blade from its edge to the button's x, holds it there a while and pulls it back;
// the tower then charges again for a time the upgrade shop shortens, and its bar
// runs down while it does. The two sides are mirror copies.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

// What both sides share: the charge, read from stored progress at the first frame
// and started again at each launch.
class BladeTower : public Behaviour {
protected:
    // The recharge time of the run, the bar full and the tower not charged.
    void beginCharge(float defolt, float& recharge, float& barValue, bool& charged);
    // A blade out from `at`, and the charge started again at once.
    void launch(TemplateRef blade, ObjectRef at, float recharge, float& barValue, bool& charged);

private:
    Routine chargeFor(double seconds, bool* charged);
};

class SpawnTowerLeft final : public BladeTower {
    HG_BEHAVIOUR(SpawnTowerLeft);

    TemplateRef TowerLeft;
    ObjectRef SpawnTowerLeftPosition;
    float defoltTimeRechargeTower = 10.0f;
    static inline float timeRechargeTower = 0.0f;  // this side's recharge of the run
    bool boolRecharge = false;
    Event ApStartLeftBladeWorkEffectEvent;

    void onFirstFrame() override;
    void ActivateButtonTower();

    static void describe(Describe<Self>& d) {
        d.FIELD(TowerLeft)
            .FIELD(SpawnTowerLeftPosition)
            .FIELD(defoltTimeRechargeTower)
            .FIELD(timeRechargeTower)
            .FIELD(boolRecharge)
            .FIELD(ApStartLeftBladeWorkEffectEvent)
            .HANDLER(ActivateButtonTower);
    }
};

class SpawnTowerRight final : public BladeTower {
    HG_BEHAVIOUR(SpawnTowerRight);

    TemplateRef TowerRight;
    ObjectRef SpawnTowerRightPosition;
    float defoltTimeRechargeTower = 10.0f;
    static inline float timeRechargeTower = 0.0f;  // this side's recharge of the run
    bool boolRecharge = false;
    Event ApStartRightBladeWorkEffectEvent;

    void onFirstFrame() override;
    void ActivateButtonTower();

    static void describe(Describe<Self>& d) {
        d.FIELD(TowerRight)
            .FIELD(SpawnTowerRightPosition)
            .FIELD(defoltTimeRechargeTower)
            .FIELD(timeRechargeTower)
            .FIELD(boolRecharge)
            .FIELD(ApStartRightBladeWorkEffectEvent)
            .HANDLER(ActivateButtonTower);
    }
};

// One blade: out from its tower in fixed steps until it reaches its button's x,
// a stay there, and back until it is home, where it is removed.
class TimeLifeTower final : public Behaviour {
    HG_BEHAVIOUR(TimeLifeTower);

    float TimeLifeBlade = 1.0f;
    ObjectRef SpawnTowerRightPosition;
    ObjectRef SpawnTowerLeftPosition;
    ObjectRef PositionByttonTowerRight;
    ObjectRef PositionByttonTowerLeft;
    float speedMoveBlade = 0.1f;  // one step's length, world units
    Vec2 dirRight{1.0f, 0.0f};
    Vec2 dirLeft{-1.0f, 0.0f};
    static inline int activeTowerNowRight = 0;  // the next blade belongs to the right side
    static inline int activeTowerNowLeft = 0;
    Vec2 vectorTowerRight;
    Vec2 vectorTowerLeft;
    float fixedUndataMyRught = 0.02f;  // seconds between outward steps
    float fixedUndataMyLeft = 0.02f;

    void onFirstFrame() override;

    void MoveRightBlade() { start(outRight()); }
    void MoveLeftBlade() { start(outLeft()); }
    void MoveBackRightBlade() { start(backRight()); }
    void MoveBackLeftBlade() { start(backLeft()); }

    static void describe(Describe<Self>& d);

private:
    // A step along the blade's own axes: a left blade is turned about its vertical
    // axis, so its own x runs the other way.
    void step(Vec2 dir, float length);
    Routine outRight();
    Routine outLeft();
    Routine backRight();
    Routine backLeft();
    bool turned_ = false;
};

// The recharge still to run of each side, shown as a draining bar.
class ProgresBaeLeftTower final : public Behaviour {
    HG_BEHAVIOUR(ProgresBaeLeftTower);

    ObjectRef image;
    static inline float valueLeftTower = 0.0f;

    void onFrame(float dt) override;
    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) { d.FIELD(image).FIELD(valueLeftTower); }
};

class ProgresBaeRightTower final : public Behaviour {
    HG_BEHAVIOUR(ProgresBaeRightTower);

    ObjectRef image;
    static inline float valueRightTower = 0.0f;

    void onFrame(float dt) override;
    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) { d.FIELD(image).FIELD(valueRightTower); }
};

}  // namespace hg::game
