#pragma once
// The two blade towers at the field's edges. A charged tower's button sends a
// blade from its edge to the button's x, holds it there a while and pulls it back;
// the tower then charges again for a time the upgrade shop shortens, and its bar
// runs down while it does. The two sides are mirror copies.
#include "game/family.hpp"
#include "game/scene_names.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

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

    void MoveRightBlade() { start(out(fixedUndataMyRught, dirLeft, 1.0f, vectorTowerRight, &Self::MoveBackRightBlade)); }
    void MoveLeftBlade() { start(out(fixedUndataMyLeft, dirRight, -1.0f, vectorTowerLeft, &Self::MoveBackLeftBlade)); }
    void MoveBackRightBlade() { start(back(dirRight, 1.0f, named::SpawnRightTower)); }
    void MoveBackLeftBlade() { start(back(dirLeft, -1.0f, named::SpawnLeftTower)); }

    static void describe(Describe<Self>& d);

private:
    // A step along the blade's own axes: a left blade is turned about its vertical
    // axis, so its own x runs the other way.
    void step(Vec2 dir, float length);
    // The two sides' paths are mirror images: `side` is 1 for the right blade, which
    // travels out towards smaller x, and -1 for the left one. Out: a step every
    // `interval` until past `button`, a stay, then `home`. Back: until home.
    Routine out(float& interval, const Vec2& dir, float side, const Vec2& button, void (TimeLifeTower::*home)());
    Routine back(const Vec2& dir, float side, const char* home);
    bool turned_ = false;
};

// One side, as scene data names it: its blade's template, the point blades start
// from and the launch's sound event; its class-wide recharge; the bar it drains
// and the blade's flag for it.
struct TowerSideRow {
    const char* blade;
    const char* home;
    const char* rechargeName;
    float* recharge;
    const char* effect;
    float* barValue;
    int* active;
};

// What both sides share: the charge, read from stored progress at the first frame
// and started again at each launch.
class BladeTower : public Behaviour {
public:
    TemplateRef blade;
    ObjectRef home;
    float defoltTimeRechargeTower = 10.0f;
    bool boolRecharge = false;
    Event effect;

    void onFirstFrame() override;
    void ActivateButtonTower();

    template <class D>
    static void describeRow(Describe<D>& d, const TowerSideRow& row) {
        d.field(row.blade, static_cast<TemplateRef D::*>(&BladeTower::blade))
            .field(row.home, static_cast<ObjectRef D::*>(&BladeTower::home))
            .field("defoltTimeRechargeTower", static_cast<float D::*>(&BladeTower::defoltTimeRechargeTower))
            .field(row.rechargeName, row.recharge)
            .field("boolRecharge", static_cast<bool D::*>(&BladeTower::boolRecharge))
            .field(row.effect, static_cast<Event D::*>(&BladeTower::effect))
            .handler("ActivateButtonTower", static_cast<void (D::*)()>(&BladeTower::ActivateButtonTower));
    }

protected:
    explicit BladeTower(const TowerSideRow& row) : row_(&row) {}

private:
    // The recharge started again: the bar full and the tower not charged.
    void charge();
    Routine chargeFor(double seconds, bool* charged);
    const TowerSideRow* row_;
};

// A side's row names its bar, and its bar reads the side's recharge: the rows
// are written once both sides and both bars are declared.
class SpawnTowerLeft final : public FamilyMember<SpawnTowerLeft, BladeTower> {
    HG_BEHAVIOUR(SpawnTowerLeft);
    static inline float timeRechargeTower = 0.0f;  // this side's recharge of the run
    static const TowerSideRow kRow;
};

class SpawnTowerRight final : public FamilyMember<SpawnTowerRight, BladeTower> {
    HG_BEHAVIOUR(SpawnTowerRight);
    static inline float timeRechargeTower = 0.0f;
    static const TowerSideRow kRow;
};

// The recharge still to run of each side, shown as a draining bar: the value
// under its name, and the full length, the side's recharge.
struct TowerBarRow {
    const char* valueName;
    float* value;
    const float* full;
};

class TowerBar : public Behaviour {
public:
    ObjectRef image;

    void onFrame(float dt) override;
    void onPhysicsStep(float dt) override;

    template <class D>
    static void describeRow(Describe<D>& d, const TowerBarRow& row) {
        d.field("image", static_cast<ObjectRef D::*>(&TowerBar::image)).field(row.valueName, row.value);
    }

protected:
    explicit TowerBar(const TowerBarRow& row) : row_(&row) {}

private:
    const TowerBarRow* row_;
};

class ProgresBaeLeftTower final : public FamilyMember<ProgresBaeLeftTower, TowerBar> {
    HG_BEHAVIOUR(ProgresBaeLeftTower);
    static inline float valueLeftTower = 0.0f;
    static constexpr TowerBarRow kRow{CLASS_WIDE(valueLeftTower), &SpawnTowerLeft::timeRechargeTower};
};

class ProgresBaeRightTower final : public FamilyMember<ProgresBaeRightTower, TowerBar> {
    HG_BEHAVIOUR(ProgresBaeRightTower);
    static inline float valueRightTower = 0.0f;
    static constexpr TowerBarRow kRow{CLASS_WIDE(valueRightTower), &SpawnTowerRight::timeRechargeTower};
};

inline const TowerSideRow SpawnTowerLeft::kRow{"TowerLeft",
                                               "SpawnTowerLeftPosition",
                                               CLASS_WIDE(timeRechargeTower),
                                               "ApStartLeftBladeWorkEffectEvent",
                                               &ProgresBaeLeftTower::valueLeftTower,
                                               &TimeLifeTower::activeTowerNowLeft};
inline const TowerSideRow SpawnTowerRight::kRow{"TowerRight",
                                                "SpawnTowerRightPosition",
                                                CLASS_WIDE(timeRechargeTower),
                                                "ApStartRightBladeWorkEffectEvent",
                                                &ProgresBaeRightTower::valueRightTower,
                                                &TimeLifeTower::activeTowerNowRight};

}  // namespace hg::game
