#pragma once
// The weapon damage registry: one small behaviour per weapon publishes the live
// damage every enemy subtracts on contact with that weapon. Each refreshes its
// class-wide value at its first frame from the weapon's stored key (raised by the
// upgrade shop), or from its scene default when the key is missing. A family: each
// weapon is one row below, which declares its class and class-wide value.
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

struct DamageRow {
    const char* key;          // stored damage; empty: never stored, always the scene default
    const char* defaultName;  // field: the scene default
    const char* liveName;     // class-wide field: the damage in force
    int* live;
};

class DamageValue : public Behaviour {
public:
    int defaultDamage = 0;

    void onFirstFrame() override;

    template <class D>
    static void describeRow(Describe<D>& d, const DamageRow& row) {
        d.field(row.defaultName, static_cast<int D::*>(&DamageValue::defaultDamage)).field(row.liveName, row.live);
    }

protected:
    explicit DamageValue(const DamageRow& row) : row_(&row) {}

private:
    const DamageRow* row_;
};

// One weapon: its class, its class-wide damage, its stored key and its default's field.
#define DAMAGE_VALUE(Class, live, key, defaultName)                          \
    class Class final : public FamilyMember<Class, DamageValue> {           \
        HG_BEHAVIOUR(Class);                                                 \
        static inline int live = 0;                                          \
        static constexpr DamageRow kRow{key, defaultName, CLASS_WIDE(live)}; \
    }

DAMAGE_VALUE(DamageBullet, damageBullet, "SaveDamageBullet", "defoltDamageBullet");
DAMAGE_VALUE(DamageCliner, damsgeCliner, "SaveDamageCliner", "defoltDamageCliner");
DAMAGE_VALUE(DamageTower, damsgeTower, "SaveDamageTower", "defoltDamageTower");
DAMAGE_VALUE(DamageMissile, damsgeMissile, "SaveDamageMissile", "defoltDamageMissile");
DAMAGE_VALUE(DamagePoison, damsgePoison, "SaveDamagePoison", "defoltDamagePoison");
DAMAGE_VALUE(DamageBarrier, damsgeBarrier, "SaveDamageBarrier", "defoltDamageBarrier");
// The last-chance sweep cannot be upgraded: its damage has no key.
DAMAGE_VALUE(DamageLastChance, damageLastChance, "", "defoltDamageLastChance");

#undef DAMAGE_VALUE

}  // namespace hg::game
