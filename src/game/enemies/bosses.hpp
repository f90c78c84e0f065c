#pragma once
// The four bosses. Each follows the enemy protocol and adds: a health bar created
// at its first hit and carried above it on the "ForHelthBarBoss" canvas, a shake
// and a roar when it enters, boss sounds at its death, shots and blast, the boss
// batch of coins at its death, and the director's pair of flags for its kind (a
// boss set up while its event is on stands for the event until it dies). The first
// two walk to the defences and fight there; the third stops at a height and shoots;
// the fourth blows up at the defences.
#include "game/enemies/enemy_protocol.hpp"
#include "game/enemies/exploding_zombie.hpp"
#include "game/enemies/shooting_zombies.hpp"
#include "game/flow/script_gaming_events.hpp"

namespace hg::game {

// Every boss's sounds play on the one boss source.
constexpr NamedCall bossSound(const char* handler) {
    return {named::ApStartBossZombieeffect, "APStartBossZombieEffect", handler};
}

// A boss's row: the enemy's, and the director's flags of its kind.
struct BossRow : EnemyRow {
    bool* eventStarted;
    bool* bossKilled;
};

class Boss : public EnemyProtocol {
public:
    bool boolSpawnHealthBar = false;  // the bar has been created
    ObjectRef MyCanvas;               // holder of the bars, found by name when the bar is made
    TemplateRef HealhtBarComn;        // the bar's template, a UI image
    ObjectRef imageHeathBossFirst;    // this boss's bar once created
    float uperBossPosition = 0.0f;    // the bar's height above the boss's middle, world units
    float healthForHealthBar = 0.0f;  // the health at set-up: a full bar

    // Set-up: health, flags, a bar to come, then the entrance.
    void onFirstFrame() override;
    // The bar follows the boss; poison ticks.
    void onFrame(float dt) override;
    bool hearsEveryFrame() const override { return true; }
    // Creates the bar at the first call and shows the health over the full value.
    void ReloadHealthBar();
    // The flags say the boss is dead before the kill is reported.
    void reportDeath() override;

    // The enemy's fields with, after the timers, `beforeBar` fields and the bar's.
    template <class D, class BeforeBar = Nothing, class AfterDeathTime = Nothing>
    static void describeRow(Describe<D>& d, const BossRow& row, BeforeBar beforeBar = {},
                            AfterDeathTime afterDeathTime = {}) {
        EnemyProtocol::describeRow(
            d, row,
            [&](Describe<D>& own) {
                using Self = D;
                beforeBar(own);
                own.INHERITED_FIELD(boolSpawnHealthBar)
                    .INHERITED_FIELD(MyCanvas)
                    .INHERITED_FIELD(HealhtBarComn)
                    .INHERITED_FIELD(imageHeathBossFirst)
                    .INHERITED_FIELD(uperBossPosition)
                    .INHERITED_FIELD(healthForHealthBar);
            },
            afterDeathTime);
        d.handler("ReloadHealthBar", &Boss::ReloadHealthBar).calls(kShakeCamera).calls(kStartSound);
    }

protected:
    explicit Boss(const BossRow& row) : EnemyProtocol(row), row_(&row) {}

    static constexpr NamedCall kStartSound = bossSound("StartBossZombieEffect");
    static constexpr NamedCall kShakeCamera{named::MainCamera, "TestShakeCamera", "ActiveButtonShakeCamera"};
    static constexpr NamedCall kDeathSound = bossSound("DestroyBossZimbieEffect");

private:
    void healthChanged() override { ReloadHealthBar(); }

    const BossRow* row_;
};

class BossFirst final : public FamilyMember<BossFirst, Boss> {
    HG_BEHAVIOUR(BossFirst);
    static constexpr BossRow kRow{
        {.healthKey = "SaveHealthBossFirst",
         .defaultHealth = "defolthealthBossFirst",
         .health = "healthBossFirst",
         .levelHandlers = {"OnChangeHealthBossFirst_1_", "OnChangeHealthBossFirst_2_", "OnChangeHealthBossFirst_3_",
                           "OnChangeHealthBossFirst_4_"},
         .animator = "BossFirstAnimator",
         .deathReport = "DeathBossFirstEvent",
         .score = {named::GameManagerScore, "ScoreInGame", "OnDeathBossFirstEvent"},
         .attackTrigger = triggers::StartAtackTrigger,
         .walkTrigger = triggers::StartRanTrigger,
         .deathTrigger = triggers::StartDeathTrigger,
         .barrierBites = true,
         .deathSound = kDeathSound,
         .bossCoins = true},
        &ScriptGamingEvents::boolStartEventFirstBoss,
        &ScriptGamingEvents::boolDeathBossFirst};
};

class BossSecond final : public FamilyMember<BossSecond, Boss> {
    HG_BEHAVIOUR(BossSecond);
    static constexpr BossRow kRow{
        {.healthKey = "SaveHealthBossSecond",
         .defaultHealth = "defoltHealthBossSecond",
         .health = "healthBossSecond",
         .levelHandlers = {"OnChangeHealthBossSecond_1_", "OnChangeHealthBossSecond_2_", "OnChangeHealthBossSecond_3_",
                           "OnChangeHealthBossSecond_4_"},
         .animator = "Boss2ZombieAnimator",
         .deathReport = "DeathBossSecondEvent",
         .score = {named::GameManagerScore, "ScoreInGame", "OnDeathBossSecondEvent"},
         .attackTrigger = triggers::AtackTrigger,
         .walkTrigger = triggers::RunTrigger,
         .deathTrigger = triggers::DeathTrigger,
         .barrierBites = true,
         .deathSound = kDeathSound,
         .bossCoins = true},
        &ScriptGamingEvents::boolStartEventSecondBoss,
        &ScriptGamingEvents::boolDeathBossSecond};
};

// Walks down to `maxDistanceWalk`, stands there for good and shoots, through its death too.
class BossThird final : public FamilyMember<BossThird, EnemyGun<Boss>> {
    HG_BEHAVIOUR(BossThird);
    static constexpr BossRow kRow{
        {.healthKey = "SaveHealthBossThird",
         .defaultHealth = "defoltHealthBossThird",
         .health = "healthBossThird",
         .levelHandlers = {"OnChangeHealthBossThird_1_", "OnChangeHealthBossThird_2_", "OnChangeHealthBossThird_3_",
                           "OnChangeHealthBossThird_4_"},
         .animator = "BossThirdAnimator",
         .deathReport = "DeathBossThirdEvent",
         .score = {named::GameManagerScore, "ScoreInGame", "OnDeathBossThirdEvent"},
         .attackTrigger = nullptr,
         .walkTrigger = nullptr,
         .deathTrigger = triggers::DeathTrigger,
         .barrierBites = true,
         .deathSound = kDeathSound,
         .bossCoins = true},
        &ScriptGamingEvents::boolStartEventThirdBoss,
        &ScriptGamingEvents::boolDeathBossThird};

    float maxDistanceWalk = 0.0f;  // at or below this height it stops and shoots

    void onFirstFrame() override;
    // Shooting first, then the walk: at or below its station it stops for good.
    void onPhysicsStep(float dt) override;

    static void describe(Describe<BossThird>& d);

private:
    static constexpr NamedCall kShotSound = bossSound("ShotBossZimbieEffect");
};

// Blows up on its first solid contact with the barrier or the home: no kill, no
// coins, and the flags stay as they were.
class BombBossFourth final : public FamilyMember<BombBossFourth, Exploding<Boss>> {
    HG_BEHAVIOUR(BombBossFourth);
    static constexpr BossRow kRow{
        {.healthKey = "SaveHealthBombBossFourth",
         .defaultHealth = "defoltHealthBombBossFourth",
         .health = "healthBombBossFourth",
         .levelHandlers = {"OnChangeHealthBombBossFourth_1_", "OnChangeHealthBombBossFourth_2_",
                           "OnChangeHealthBombBossFourth_3_", "OnChangeHealthBombBossFourth_4_"},
         .animator = "BombBossFouthAnimator",
         .deathReport = "DeathBombBossFourthEvent",
         .score = {named::GameManagerScore, "ScoreInGame", "OnDeathBombBossFourthEvent"},
         .attackTrigger = nullptr,
         .walkTrigger = nullptr,
         .deathTrigger = triggers::DeathTrigger,
         .barrierBites = false,
         .deathSound = kDeathSound,
         .bossCoins = true},
        &ScriptGamingEvents::boolStartEventFouthBoss,
        &ScriptGamingEvents::boolDeathBombBossFour};

    static void describe(Describe<BombBossFourth>& d);

private:
    static constexpr NamedCall kBlastSound = bossSound("ExplosionBossZimbieEffect");
    void blast() override { call(kBlastSound); }
};

}  // namespace hg::game
