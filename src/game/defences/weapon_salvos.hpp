#pragma once
// The two bought weapons that strike the field at random points of the weapon
// lane: a salvo of missiles, each a short-lived blast zone, and a salvo of poison
// bottles, each breaking into a pool that stays a while. While a salvo runs its
// button is disabled and a clock stands over it. The enemies take the damage on
// their side when they enter a zone.
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// One salvo spawner as scene data names it, its class-wide count, and its timings.
struct SalvoRow {
    const char* shell;  // the template each one leaves on the field
    const char* button;
    const char* defoltCount;
    const char* countName;
    int* count;  // how many a salvo drops this run; the upgrade shop raises it
    const char* recharge;
    const char* started;   // fired as a salvo starts
    const char* dropping;  // fired as each one is on its way
    const char* landed;    // fired once it has landed, if the member has it
    const char* onSpawn;
    const char* next;
    const char* stop;
    const char* restart;
    const char* dropOne;  // drops one whatever the count, if the member has it
    const char* countKey;
    double firstWait;  // from the purchase to the first one's way down
    double fall;       // from its way down to its landing
};

// A salvo: the button held under the clock while it runs, one after another
// landing at a point of the weapon lane's width and of the spawner's own band.
class WeaponSalvo : public Behaviour {
public:
    TemplateRef shell;
    ObjectRef button;
    ObjectRef ImageClock;
    int defoltCount = 0;
    float recharge = 1.0f;  // seconds between two landings
    int i = 1;              // the next one of the running salvo, from 1
    float minYweapon = 0.0f;
    float maxYweapon = 0.0f;
    Event started;
    Event dropping;
    Event landed;

    void onFirstFrame() override;

    void onSpawn();
    // The next one, or the end of the salvo once the count is reached.
    void next();
    void stop() { holdButton(true); }
    void restart() { holdButton(false); }
    void Recharge() { start(nextAfter(recharge)); }
    void drop();

    template <class D>
    static void describeRow(Describe<D>& d, const SalvoRow& row) {
        using Self = D;
        d.field(row.shell, static_cast<TemplateRef D::*>(&WeaponSalvo::shell))
            .field(row.button, static_cast<ObjectRef D::*>(&WeaponSalvo::button))
            .INHERITED_FIELD(ImageClock)
            .field(row.defoltCount, static_cast<int D::*>(&WeaponSalvo::defoltCount))
            .within(0, kMaxBurst)
            .field(row.countName, row.count)
            .field(row.recharge, static_cast<float D::*>(&WeaponSalvo::recharge))
            .INHERITED_FIELD(i)
            .INHERITED_FIELD(minYweapon)
            .INHERITED_FIELD(maxYweapon)
            .field(row.started, static_cast<Event D::*>(&WeaponSalvo::started))
            .field(row.dropping, static_cast<Event D::*>(&WeaponSalvo::dropping));
        if (row.landed) d.field(row.landed, static_cast<Event D::*>(&WeaponSalvo::landed));
        d.handler(row.onSpawn, static_cast<void (D::*)()>(&WeaponSalvo::onSpawn))
            .handler(row.next, static_cast<void (D::*)()>(&WeaponSalvo::next))
            .handler(row.stop, static_cast<void (D::*)()>(&WeaponSalvo::stop))
            .handler(row.restart, static_cast<void (D::*)()>(&WeaponSalvo::restart));
        if (row.dropOne) d.handler(row.dropOne, static_cast<void (D::*)()>(&WeaponSalvo::drop));
        d.handler("Recharge", static_cast<void (D::*)()>(&WeaponSalvo::Recharge));
    }

protected:
    explicit WeaponSalvo(const SalvoRow& row) : row_(&row) {}

private:
    // Running: the clock shows and the button takes no taps; idle: the other way round.
    void holdButton(bool running);
    void land();
    Routine landAfter(double seconds);
    Routine nextAfter(double seconds);
    const SalvoRow* row_;
};

// Missiles fall at once: the blast is where the whistle ends.
class SpawnMissileSalvo final : public FamilyMember<SpawnMissileSalvo, WeaponSalvo> {
    HG_BEHAVIOUR(SpawnMissileSalvo);
    static inline int countMissile = 0;
    // Two seconds for the launch to be heard before the first one lands.
    static constexpr SalvoRow kRow{"Missile", "ButtonActiveMissile", "defoltCountMissile", CLASS_WIDE(countMissile),
                                   "timeRechargeMissile", "APStartMissileEvent", "APExplosionMissile", nullptr,
                                   "OnSpawnMissileEvent", "SpawnMissile", "StopStawnNextMissile",
                                   "StartStawnNextMissile", nullptr, "SaveCountMissile", 2.0, 0.0};
};

// A bottle breaks 0.3 s before its pool spreads; that 0.3 s is taken off the wait
// to the next, so pools land a whole recharge apart.
class SpawnPoison final : public FamilyMember<SpawnPoison, WeaponSalvo> {
    HG_BEHAVIOUR(SpawnPoison);
    static inline int countPoison = 0;
    static constexpr SalvoRow kRow{"Poison", "ButtonActivePoison", "defoltCountPoison", CLASS_WIDE(countPoison),
                                   "timeRechargePoison", "ApStartPosinEvent", "ApBreakBottlePoisonEven",
                                   "ApPoisonEffect", "OnSpawnPoisonEvent", "SpawnPoison_", "StopStawnNextPoison",
                                   "StartStawnNextPoison", "PoisonEffect", "SaveCountPoison", 1.3, 0.3};

    // Also loads the pools' lifetime, which the shop raises before any pool has spread.
    void onFirstFrame() override;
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
