#pragma once
// The nine timed spawners, one per enemy kind, all one pattern: wait the current
// interval, then, if the spawner is enabled at that moment, create one enemy at a
// random x of the enemy lane. The loop never ends while the spawner lives, so a
// disabled spawner keeps time and spawns at its first tick once enabled. Level
// handlers bring a level's interval into force from the next wait and store it.
// The basic-zombie spawner also tops the basic zombies up after each death.
#include <vector>

#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// The names that tell one spawner from another, spelled as scene data spells them,
// irregular ones included (two level handlers, the defaults' t or T).
struct SpawnerRow {
    const char* storedKey;
    const char* templateField;
    const char* defaultField;
    const char* intervalField;  // the per-level interval: this name and 0 to 4
    LevelHandlerNames levelHandlers;
};

class TimedSpawner : public Behaviour {
public:
    ObjectRef SpawnZombiePisition;  // only its world y is used
    TemplateRef enemy;
    float defaultInterval = 0.0f;
    PerLevel<float> interval{};  // seconds between spawns
    Vec2 newSpawn;

    void onFirstFrame() override;
    // One more loop beside the running one, with the same interval.
    void StartSpawn() { start(loop()); }
    // One enemy now, at a random x of the enemy lane.
    void Spawn();
    // Level handler: the level's interval applies from the next wait, and is stored.
    template <int Level>
    void onLevel() {
        interval[0] = interval[Level];
        storeInterval();
    }

    // The fields and handlers of a member; `extra` adds a member's own fields after the template.
    template <class D, class Extra>
    static void describeRow(Describe<D>& d, const SpawnerRow& row, Extra extra);
    template <class D>
    static void describeRow(Describe<D>& d, const SpawnerRow& row) {
        describeRow(d, row, [](Describe<D>&) {});
    }

protected:
    explicit TimedSpawner(const SpawnerRow& row) : row_(&row) {}

private:
    void storeInterval();
    Routine loop();

    const SpawnerRow* row_;
};

template <class D, class Extra>
void TimedSpawner::describeRow(Describe<D>& d, const SpawnerRow& row, Extra extra) {
    using Self = D;
    d.INHERITED_FIELD(SpawnZombiePisition).field(row.templateField, static_cast<TemplateRef D::*>(&TimedSpawner::enemy));
    extra(d);
    d.field(row.defaultField, static_cast<float D::*>(&TimedSpawner::defaultInterval))
        .within(kIntervalRange.lo, kIntervalRange.hi);
    describeLevels(d, row.intervalField, &TimedSpawner::interval, kIntervalRange);
    d.INHERITED_FIELD(newSpawn).handler("StartSpawn", &TimedSpawner::StartSpawn).handler("Spawn", &TimedSpawner::Spawn);
    describeLevelHandlers<D, TimedSpawner>(d, row.levelHandlers);
}

// The basic-zombie spawner, which also keeps `countZombie` basic zombies on the field.
class SpawnFirstZombie final : public FamilyMember<SpawnFirstZombie, TimedSpawner> {
    HG_BEHAVIOUR(SpawnFirstZombie);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnFirstZombie", "FirstZombie", "defolttimeSpawnFirstZombie",
                                     "timeSpawnFirstZombie",
                                     {"OnChangeTimeSpawnFirstZombie_1_", "OnChangeTimeSpawnFirstZombie_2_",
                                      "OnChangeTimeSpawnFirstZombie_3_", "OnChangeTimeSpawnFirstZombie_4_"}};

    std::vector<ObjectRef> countFirstZombieInScene;  // the basic zombies found by the last count
    int countZombie = 0;

    // Counts the basic zombies, dying ones included; below the target, spawns one and counts
    // again after a short gap. Every death starts its own chain; each stops once the target is met.
    void SpawnZombieIffew();

    static void describe(Describe<SpawnFirstZombie>& d);

private:
    Routine gapBetwinSpawn();
};

class SpawnFastSecondZombie final : public FamilyMember<SpawnFastSecondZombie, TimedSpawner> {
    HG_BEHAVIOUR(SpawnFastSecondZombie);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnFastSecondZombie", "FastSecondZombie",
                                     "defolttimeSpawnFastSecondZombie", "timeSpawnFastSecondZombie",
                                     {"OnChangeTimeSpawnFastSecondZombie_1_", "OnChangeTimeSpawnFastSecondZombie_2_",
                                      "OnChangeTimeSpawnFastSecondZombie_3_", "OnChangeTimeSpawnFastSecondZombie_4_"}};
};

class SpawnArmoredThirdZombie final : public FamilyMember<SpawnArmoredThirdZombie, TimedSpawner> {
    HG_BEHAVIOUR(SpawnArmoredThirdZombie);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnArmoredThirdZombie", "ArmoredThirdZombie",
                                     "defolttimeSpawnArmoredThirdZombie", "timeSpawnArmoredThirdZombie",
                                     {"OnChangeTimeSpawnArmoredThirdZombie_1_", "OnChangeTimeArmoredThirdZombie_2_",
                                      "OnChangeTimeSpawnArmoredThirdZombie_3_", "OnChangeTimeSpawnArmoredThirdZombie_4_"}};
};

class SpawnShotFourthZombie final : public FamilyMember<SpawnShotFourthZombie, TimedSpawner> {
    HG_BEHAVIOUR(SpawnShotFourthZombie);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnShotFourthZombie", "ShotFourthZombie",
                                     "defoltTimeSpawnShotFourthZombie", "timeSpawnShotFourthZombie",
                                     {"OnChangeTimeSpawnShotFourthZombie_1_", "OnChangeTimeSpawnShotFourthZombie_2_",
                                      "OnChangeTimeSpawnShotFourthZombie_3_", "OnChangeTimeSpawnShotFourthZombie_4_"}};
};

class SpawnBombFivsZombie final : public FamilyMember<SpawnBombFivsZombie, TimedSpawner> {
    HG_BEHAVIOUR(SpawnBombFivsZombie);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnBombFivsZombie", "BombFivsZombie", "defoltTimeSpawnBombFivsZombie",
                                     "timeSpawnBombFivsZombie",
                                     {"OnChangeTimeSpawnBombFivsZombie_1_", "OnChangeTimeSpawnBombFivsZombie_2_",
                                      "OnChangeTimeSpawnBombFivsZombie_3_", "OnChangeTimeSpawnBombFivsZombie_4_"}};
};

class SpawnBossFirst final : public FamilyMember<SpawnBossFirst, TimedSpawner> {
    HG_BEHAVIOUR(SpawnBossFirst);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnBossFirst", "BossFirst", "defolttimeSpawnBossFirst",
                                     "timeSpawnBossFirst",
                                     {"OnChangeTimeSpawnBossFirst_1_", "OnChangeTimeSpawnBossFirste_2_",
                                      "OnChangeTimeSpawnBossFirst_3_", "OnChangeTimeSpawnBossFirst_4_"}};
};

class SpawnBossSecond final : public FamilyMember<SpawnBossSecond, TimedSpawner> {
    HG_BEHAVIOUR(SpawnBossSecond);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnBossSecond", "BossSecond", "defoltTimeSpawnBossSecond",
                                     "timeSpawnBossSecond",
                                     {"OnChangeTimeSpawnBossSecond_1_", "OnChangeTimeSpawnBossSecond_2_",
                                      "OnChangeTimeSpawnBossSecond_3_", "OnChangeTimeSpawnBossSecond_4_"}};
};

class SpawnBossThird final : public FamilyMember<SpawnBossThird, TimedSpawner> {
    HG_BEHAVIOUR(SpawnBossThird);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnBossThird", "BossThird", "defoltTimeSpawnBossThird",
                                     "timeSpawnBossThird",
                                     {"OnChangeTimeSpawnBossThird_1_", "OnChangeTimeSpawnBossThird_2_",
                                      "OnChangeTimeSpawnBossThird_3_", "OnChangeTimeSpawnBossThird_4_"}};
};

// Its template field keeps the exploding zombie's name although it holds the fourth boss.
class SpawnBombBossFourth final : public FamilyMember<SpawnBombBossFourth, TimedSpawner> {
    HG_BEHAVIOUR(SpawnBombBossFourth);
    static constexpr SpawnerRow kRow{"SaveTimeSpawnBombBossFourth", "BombFivsZombie", "defoltTimeSpawnBombBossFourth",
                                     "timeSpawnBombBossFourth",
                                     {"OnChangeTimeSpawnBombBossFourth_1_", "OnChangeTimeSpawnBombBossFourth_2_",
                                      "OnChangeTimeSpawnBombBossFourth_3_", "OnChangeTimeSpawnBombBossFourth_4_"}};
};

}  // namespace hg::game
