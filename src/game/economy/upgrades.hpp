#pragma once
// The upgrade shop's purchases: each lasting upgrade raises (or, for a recharge,
// lowers) one class-wide value of a weapon or defence, bought with banked score at a
// doubling price or with crystals at a price rising by one. A family: the base does
// the buying, every member is one row of its names, keys and the value it changes.
#include <cstdint>
#include <optional>
#include <string>

#include "game/defences/barrier.hpp"
#include "game/defences/blade_towers.hpp"
#include "game/defences/home.hpp"
#include "game/defences/killer.hpp"
#include "game/defences/weapon_salvos.hpp"
#include "game/family.hpp"
#include "game/progress/damage_values.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

struct UpgradeRow {
    // Scene data's names of the member's own fields and handlers.
    const char* step;
    const char* costScore;
    const char* costCristal;
    const char* textCostScore;
    const char* textCostCristal;
    const char* scorePurchase;
    const char* cristalPurchase;
    // Stored keys: the value changed, then the two prices.
    const char* valueKey;
    const char* costScoreKey;
    const char* costCristalKey;
    // The value changed: an integer raised by an integer step, or a recharge time
    // lowered by a float step down to the floor field named by `floor`.
    int* raised = nullptr;
    float* lowered = nullptr;
    const char* floor = nullptr;
};

class Upgrade : public Behaviour {
public:
    int stepInt = 0;
    float stepFloat = 0.0f;
    float floorTime = 0.0f;  // a recharge never goes below this, in seconds
    int maxValue = 0;        // a raised value never goes above this; 0: no ceiling
    int costScore = 0;
    int costCristal = 0;
    ObjectRef TextCostScore;
    ObjectRef TextCostCristal;
    ObjectRef TextValue;      // the value in force, on the shop's row
    ObjectRef ButtonScore;    // greyed while the score purchase cannot be made
    ObjectRef ButtonCristal;  // greyed while the crystal purchase cannot be made
    Vec3 colorButtonUnavailable;
    Vec3 colorButtonRefused;   // a refused tap flashes the button this colour
    float timeRefusedCue = 0.0f;  // seconds of real time the flash lasts: the shop holds game time still
    ObjectRef ApRefusedPurchase;  // the buzz of a refused tap
    std::string unitValue;  // shown after a raised value ("s" for whole seconds); a recharge shows seconds itself
    Event SowCountCristalAgainEvent;
    Event SowCountScorelAgainEvent;
    Event OpenSeleCristalEvent;
    Event ApUpCoinEffectEvent;
    Event ApUpCristalEffectEvent;

    void onFirstFrame() override;
    void onFrame(float dt) override;

    void buyWithScore();
    void buyWithCristal();

    // The next score price: doubled, held at the largest integer instead of wrapping.
    static std::int32_t nextScorePrice(std::int32_t price);
    // The next crystal price: one more, held at the largest integer.
    static std::int32_t nextCristalPrice(std::int32_t price);

    const UpgradeRow& row() const { return *row_; }
    // False once the value can change no further (a recharge at its floor, a value at its ceiling).
    bool canRaise() const;

    template <class D>
    static void describeRow(Describe<D>& d, const UpgradeRow& row) {
        using Self = D;
        if (row.lowered)
            d.field(row.step, static_cast<float D::*>(&Upgrade::stepFloat))
                .field(row.floor, static_cast<float D::*>(&Upgrade::floorTime));
        else
            d.field(row.step, static_cast<int D::*>(&Upgrade::stepInt)).INHERITED_FIELD(maxValue);
        d.field(row.costScore, static_cast<int D::*>(&Upgrade::costScore))
            .within(kPriceRange.lo, kPriceRange.hi)
            .field(row.costCristal, static_cast<int D::*>(&Upgrade::costCristal))
            .within(kPriceRange.lo, kPriceRange.hi)
            .field(row.textCostScore, static_cast<ObjectRef D::*>(&Upgrade::TextCostScore))
            .field(row.textCostCristal, static_cast<ObjectRef D::*>(&Upgrade::TextCostCristal))
            .INHERITED_FIELD(TextValue)
            .INHERITED_FIELD(ButtonScore)
            .INHERITED_FIELD(ButtonCristal)
            .INHERITED_FIELD(colorButtonUnavailable)
            .INHERITED_FIELD(colorButtonRefused)
            .INHERITED_FIELD(timeRefusedCue)
            .INHERITED_FIELD(ApRefusedPurchase)
            .INHERITED_FIELD(unitValue)
            .INHERITED_FIELD(SowCountCristalAgainEvent)
            .INHERITED_FIELD(SowCountScorelAgainEvent)
            .INHERITED_FIELD(OpenSeleCristalEvent)
            .INHERITED_FIELD(ApUpCoinEffectEvent)
            .INHERITED_FIELD(ApUpCristalEffectEvent)
            .handler(row.scorePurchase, static_cast<void (D::*)()>(&Upgrade::buyWithScore))
            .handler(row.cristalPurchase, static_cast<void (D::*)()>(&Upgrade::buyWithCristal));
    }

protected:
    explicit Upgrade(const UpgradeRow& row) : row_(&row) {}

private:
    void raise();
    void showPrices();
    void look(ObjectRef button, bool available);
    void refuse();

    const UpgradeRow* row_;
    double refusedAt_ = -1e9;  // real time of the last refused score tap
    Color readyScore_;
    Color readyCristal_;
};

// One upgrade: its class and its row.
#define UPGRADE(Class, ...)                                                 \
    class Class final : public FamilyMember<Class, Upgrade> {              \
        HG_BEHAVIOUR(Class);                                                \
        static constexpr UpgradeRow kRow{__VA_ARGS__};                      \
    }

UPGRADE(UpDamageBullet, "addDamageBullet", "costScoreUpDamageBullet", "costCristalUpDamageBullet",
        "TextCostScoreUpDamageBullet", "TextCostCristalScoreUpDamageBullet", "ActivateButtonUpDamageBullet",
        "CristalActivateButtonUpDamageBullet", "SaveDamageBullet", "SaveCostScoreUpDamageBullet",
        "SaveCostCristalScoreUpDamageBullet", &DamageBullet::damageBullet);
UPGRADE(UpRechangeBullet, "addRechargeBullet", "costScoreUpRechargeBullet", "costCristalUpRechargeBullet",
        "TextCostScoreUpRechargeBullet", "TextCostCristalScoreUpRechargeBullet", "ActivateButtonUpDamageBullet",
        "CristalActivateButtonUpRechargeBullet", "SaveRechargeBullet", "SaveCostScoreUpRechargeBullet",
        "SaveCostCristalScoreUpRechargeBullet", nullptr, &SpawnBullets::timeRechargeBullet, "minRechargeBullet");
UPGRADE(UpDamageCliner, "addDamageCliner", "costScoreUpDamageCliner", "costCristalUpDamageCliner",
        "TextCostScoreUpDamageCliner", "TextCostCristalUpDamageCliner", "ActivateButtonUpDamageCliner",
        "CristalActivateButtonUpDamageCliner", "SaveDamageCliner", "SaveCostScoreUpDamageCliner",
        "SaveCostCristalUpDamageCliner", &DamageCliner::damsgeCliner);
UPGRADE(UpDamageBarrier, "addDamageBarrier", "costScoreUpDamageBarrier", "costCristalUpDamageBarrier",
        "TextCostScoreUpDamageBarrier", "TextCostCristalUpDamageBarrier", "ActivateButtonUpDamageBarrier",
        "CristalActivateButtonUpDamageMissile", "SaveDamageBarrier", "SaveCostScoreUpDamageBarrier",
        "SaveCostCristalUpDamageBarrier", &DamageBarrier::damsgeBarrier);
UPGRADE(UpHealthBarrier, "addHealthBarrier", "costScoreUpHealthBarrier", "costCristalUpHealthBarrier",
        "TextCostscoreUpHealthBarrier", "TextCostCristalUpHealthBarrier", "ActivateButtonUpHpBarrier",
        "CristalActivateButtonUpHome", "SaveHealthBarrier", "SaveCostScoreUpHealthBarrier",
        "SaveCostCristalUpHealthBarrier", &Barrier::healthBarrier);
UPGRADE(UpHealthHome, "addHealthHome", "costScoreUpHealthHome", "costCristalUpHealthHome",
        "TextCostscoreUpHealthHome", "TextCostCristalUpHealthHome", "ActivateButtonUpHpHome",
        "CristalActivateButtonUpHome", "SaveHealthHomeUp", "SaveCostScoreUpHealthHome", "SaveCostCristalUpHealthHome",
        &HomeAttack::health);
UPGRADE(UpDamageMissile, "addDamageMissile", "costScoreUpDamageMissile", "costCristalUpDamageMissile",
        "TextCostScoreUpDamageMissile", "TextCostCristalUpDamageMissile", "ActivateButtonUpDamageMissile",
        "CristalActivateButtonUpDamageMissile", "SaveDamageMissile", "SaveCostScoreUpDamageMissile",
        "SaveCostCristalUpDamageMissile", &DamageMissile::damsgeMissile);
UPGRADE(UpDamagePoison, "addDamagePoison", "costScoreUpDamagePoison", "costCristalUpDamagePoison",
        "TextCostScoreUpDamagePoison", "TextCostCristalUpDamagePoison", "ActivateButtonUpDamagePoison",
        "CristalActivateButtonUpDamagePoison", "SaveDamagePoison", "SaveCostScoreUpDamagePoison",
        "SaveCostCristalUpDamagePoison", &DamagePoison::damsgePoison);
UPGRADE(UpCountMissile, "addCountMissile", "costScoreUpCountMissile", "costCristalUpCountMissile",
        "TextCostScoreUpCountMissile", "TextCostCristalUpCountMissile", "ActivateButtonUpCountMissile",
        "CristalActivateButtonUpCountMissile", "SaveCountMissile", "SaveCostScoreUpCountMissile",
        "SaveCostCristalUpCountMissile", &SpawnMissileSalvo::countMissile);
UPGRADE(UpCountPoison, "addCountPoison", "costScoreUpCountPoison", "costCristalUpCountPoison",
        "TextCostScoreUpCountPoison", "TextCostCriatslUpCountPoison", "ActivateButtonUpCountMissile",
        "CristalActivateButtonUpCountMissile", "SaveCountPoison", "SaveCostScoreUpCountPoison",
        "SaveCostCristalUpCountPoison", &SpawnPoison::countPoison);
UPGRADE(UpTimeLifePoison, "addTimeLifePoison", "costScoreUpTimeLifePoison", "costCristalUpTimeLifePoison",
        "TextCostScoreUpTimeLifePoison", "TextCostCristalUpTimeLifePoison", "ActivateButtonUpTimeLifePoison",
        "CristalActivateButtonUpTimeLifePoison", "SaveTimeLifePoison", "SaveCostScoreUpTimeLifePoison",
        "SaveCostCristalUpTimeLifePoison", &TimeLifePoison::timeFifePoison);
UPGRADE(UpDamageTower, "addDamageTower", "costScoreUpDamageTower", "costCristalUpDamageTower",
        "TextCostScoreUpDamageTower", "TextCostCristalUpDamageTower", "ActivateButtonUpDamageTower",
        "CristalActivateButtonUpDamageTower", "SaveDamageTower", "SaveCostScoreUpDamageTower",
        "SaveCostCristalUpDamageTower", &DamageTower::damsgeTower);
// Only the left tower's recharge changes at once; the right one reads the stored
// time when the scene next loads.
UPGRADE(UpRechangeTower, "addRechargeTower", "costScoreUpRechargeTower", "costCristalUpRechargeTower",
        "TextCostScoreUpRechargeTower", "TextCostCriatalUpRechargeTower", "ActivateButtonUpDamageTower",
        "CristalActivateButtonUpRechargeBullet", "SaveRechargeTower", "SaveCostScoreUpRechargeTower",
        "SaveCostCristalUpRechargeTower", nullptr, &SpawnTowerLeft::timeRechargeTower, "minRechargeTower");

#undef UPGRADE

// The shop panel: open, it holds the game's time still (time_holds.hpp), and
// `bollOpenUp` says it is open.
class OpenCloseStoreUp final : public Behaviour {
    HG_BEHAVIOUR(OpenCloseStoreUp);

    static inline bool bollOpenUp = false;
    ObjectRef StoreUp;
    ObjectRef TextCristalUp;  // the crystal balance, shown on the panel while it is open

    void onFirstFrame() override;
    void onFrame(float dt) override;
    void ActivateButtonGoToUp();
    void ActivateButtonCloseStoreUp();

    static void describe(Describe<Self>& d) {
        d.FIELD(StoreUp).field("bollOpenUp", &bollOpenUp).FIELD(TextCristalUp).HANDLER(ActivateButtonGoToUp).HANDLER(ActivateButtonCloseStoreUp);
    }

private:
    void showCristal();
    std::optional<int> shownCristal_;  // what TextCristalUp shows, once written
};

}  // namespace hg::game
