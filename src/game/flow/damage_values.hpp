#pragma once
// The weapon damage registry: one small behaviour per weapon publishes the live
// damage every enemy subtracts on contact with that weapon. Each refreshes its
// class-wide value at its first frame from the weapon's stored key (raised by the
// upgrade shop), or from its scene default when the key is missing.
#include <string_view>

#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

class DamageValue : public Behaviour {
public:
    void onFirstFrame() override;

protected:
    // `key` empty: the weapon's damage is never stored and always its scene default.
    DamageValue(std::string_view key, int& live) : key_(key), live_(&live) {}
    virtual int fallback() const = 0;

private:
    std::string_view key_;
    int* live_;
};

class DamageBullet final : public DamageValue {
    HG_BEHAVIOUR(DamageBullet);
    static void describe(Describe<DamageBullet>& d) { d.FIELD(defoltDamageBullet).FIELD(damageBullet); }
    DamageBullet() : DamageValue("SaveDamageBullet", damageBullet) {}

    int defoltDamageBullet = 0;
    static inline int damageBullet = 0;

private:
    int fallback() const override { return defoltDamageBullet; }
};

class DamageCliner final : public DamageValue {
    HG_BEHAVIOUR(DamageCliner);
    static void describe(Describe<DamageCliner>& d) { d.FIELD(defoltDamageCliner).FIELD(damsgeCliner); }
    DamageCliner() : DamageValue("SaveDamageCliner", damsgeCliner) {}

    int defoltDamageCliner = 0;
    static inline int damsgeCliner = 0;

private:
    int fallback() const override { return defoltDamageCliner; }
};

class DamageTower final : public DamageValue {
    HG_BEHAVIOUR(DamageTower);
    static void describe(Describe<DamageTower>& d) { d.FIELD(defoltDamageTower).FIELD(damsgeTower); }
    DamageTower() : DamageValue("SaveDamageTower", damsgeTower) {}

    int defoltDamageTower = 0;
    static inline int damsgeTower = 0;

private:
    int fallback() const override { return defoltDamageTower; }
};

class DamageMissile final : public DamageValue {
    HG_BEHAVIOUR(DamageMissile);
    static void describe(Describe<DamageMissile>& d) { d.FIELD(defoltDamageMissile).FIELD(damsgeMissile); }
    DamageMissile() : DamageValue("SaveDamageMissile", damsgeMissile) {}

    int defoltDamageMissile = 0;
    static inline int damsgeMissile = 0;

private:
    int fallback() const override { return defoltDamageMissile; }
};

// The last-chance sweep cannot be upgraded: its damage has no key.
class DamageLastChance final : public DamageValue {
    HG_BEHAVIOUR(DamageLastChance);
    static void describe(Describe<DamageLastChance>& d) { d.FIELD(defoltDamageLastChance).FIELD(damageLastChance); }
    DamageLastChance() : DamageValue({}, damageLastChance) {}

    int defoltDamageLastChance = 0;
    static inline int damageLastChance = 0;

private:
    int fallback() const override { return defoltDamageLastChance; }
};

class DamagePoison final : public DamageValue {
    HG_BEHAVIOUR(DamagePoison);
    static void describe(Describe<DamagePoison>& d) { d.FIELD(defoltDamagePoison).FIELD(damsgePoison); }
    DamagePoison() : DamageValue("SaveDamagePoison", damsgePoison) {}

    int defoltDamagePoison = 0;
    static inline int damsgePoison = 0;

private:
    int fallback() const override { return defoltDamagePoison; }
};

class DamageBarrier final : public DamageValue {
    HG_BEHAVIOUR(DamageBarrier);
    static void describe(Describe<DamageBarrier>& d) { d.FIELD(defoltDamageBarrier).FIELD(damsgeBarrier); }
    DamageBarrier() : DamageValue("SaveDamageBarrier", damsgeBarrier) {}

    int defoltDamageBarrier = 0;
    static inline int damsgeBarrier = 0;

private:
    int fallback() const override { return defoltDamageBarrier; }
};

}  // namespace hg::game
