#pragma once
// The two weapons that travel up the field: the cliner, bought with score, rolls
// up from the bottom and is pushed sideways by tilting the phone; the last chance,
// bought with crystals, is a laser line that sweeps the whole field. Both are
// removed once past their height limit; nothing else stops them.
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// One of the two spawners as scene data names it: its template, its start point,
// its delay from the purchase, its sound and when that sound starts.
struct RisingWeaponRow {
    const char* shell;
    const char* point;
    const char* delayName;  // the scene's field for the delay, or none when it is fixed
    float delay;            // seconds from the purchase to the weapon; the fixed or the default value
    const char* effect;
    bool effectAtPurchase;  // the sound starts at the purchase, else with the weapon
    const char* onPurchase;
    const char* spawn;
};

// What both spawners share: every purchase sends its own weapon from the start
// point after the delay, with its sound.
class RisingWeaponSpawner : public Behaviour {
public:
    TemplateRef shell;
    ObjectRef point;
    float delay = 1.0f;
    Event effect;

    void onPurchase() { start(afterDelay()); }
    void spawn();

    template <class D>
    static void describeRow(Describe<D>& d, const RisingWeaponRow& row) {
        d.field(row.shell, static_cast<TemplateRef D::*>(&RisingWeaponSpawner::shell))
            .field(row.point, static_cast<ObjectRef D::*>(&RisingWeaponSpawner::point));
        if (row.delayName) d.field(row.delayName, static_cast<float D::*>(&RisingWeaponSpawner::delay));
        d.field(row.effect, static_cast<Event D::*>(&RisingWeaponSpawner::effect))
            .handler(row.onPurchase, static_cast<void (D::*)()>(&RisingWeaponSpawner::onPurchase))
            .handler(row.spawn, static_cast<void (D::*)()>(&RisingWeaponSpawner::spawn));
    }

protected:
    explicit RisingWeaponSpawner(const RisingWeaponRow& row) : delay(row.delay), row_(&row) {}

private:
    Routine afterDelay();
    const RisingWeaponRow* row_;
};

// The cliner rolls out a second after its purchase, with its rumble; there is no limit.
class SpawnCliner final : public FamilyMember<SpawnCliner, RisingWeaponSpawner> {
    HG_BEHAVIOUR(SpawnCliner);
    static constexpr RisingWeaponRow kRow{"Cliner", "SpawnClinerPosition", nullptr, 1.0f, "ApClinerEffectEvent",
                                          false, "OnSpawnClinerEvent", "SpawnCliner_"};
};

// The laser's hum starts at the purchase; the sweep follows after the scene's delay.
class SpawnLastChanse final : public FamilyMember<SpawnLastChanse, RisingWeaponSpawner> {
    HG_BEHAVIOUR(SpawnLastChanse);
    static constexpr RisingWeaponRow kRow{"LastChanse", "SpawnLastChance", "timeDelaySpawnLastChance", 1.0f,
                                          "ApLaserEffectEvent", true, "ActivateButtonLastChance", "SpawnChanse"};
};

class SpeedCliner final : public Behaviour {
    HG_BEHAVIOUR(SpeedCliner);

    float speed = 1.0f;
    Vec2 dir{0.0f, 1.0f};
    float distance = 10.0f;  // removed above this height
    ObjectRef Rb;            // the body the tilt pushes: the cliner's own unless the scene says otherwise
    float forceValue = 1.0f;

    void onFirstFrame() override;
    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) {
        d.FIELD(speed).FIELD(dir).FIELD(distance).FIELD(Rb).FIELD(forceValue);
    }
};

class SpeedLastChance final : public Behaviour {
    HG_BEHAVIOUR(SpeedLastChance);

    float speed = 1.0f;
    Vec2 dir{0.0f, 1.0f};
    float distance = 10.0f;  // removed above this height

    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) { d.FIELD(speed).FIELD(dir).FIELD(distance); }
};

}  // namespace hg::game
