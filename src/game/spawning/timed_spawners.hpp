#pragma once
// The nine timed spawners, one per enemy kind, all one pattern: wait the current
// interval, then, if the spawner is enabled at that moment, create one enemy at a
// random x of the enemy lane. The loop never ends while the spawner lives, so a
// disabled spawner keeps time and spawns at its first tick once enabled. Level
// handlers bring a level's interval into force from the next wait and store it.
// The basic-zombie spawner also tops the basic zombies up after each death.
#include <array>
#include <vector>

#include "game/inherited_field.hpp"
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

// The names that tell one spawner from another.
struct SpawnerRow {
    const char* className;
    const char* templateField;
    const char* defaultField;
    std::array<const char*, 5> intervalFields;  // current, then levels 1..4
    const char* storedKey;
    std::array<const char*, 4> levelHandlers;   // levels 1..4
};

enum SpawnerId {
    kSpawnFirstZombie,
    kSpawnFastSecondZombie,
    kSpawnArmoredThirdZombie,
    kSpawnShotFourthZombie,
    kSpawnBombFivsZombie,
    kSpawnBossFirst,
    kSpawnBossSecond,
    kSpawnBossThird,
    kSpawnBombBossFourth,
};

// Spelled as scene data uses them, irregular ones included (two level handlers, the defaults' t or T).
inline constexpr std::array<SpawnerRow, 9> kSpawnerRows{{
    {"SpawnFirstZombie", "FirstZombie", "defolttimeSpawnFirstZombie",
     {"timeSpawnFirstZombie0", "timeSpawnFirstZombie1", "timeSpawnFirstZombie2", "timeSpawnFirstZombie3",
      "timeSpawnFirstZombie4"},
     "SaveTimeSpawnFirstZombie",
     {"OnChangeTimeSpawnFirstZombie_1_", "OnChangeTimeSpawnFirstZombie_2_", "OnChangeTimeSpawnFirstZombie_3_",
      "OnChangeTimeSpawnFirstZombie_4_"}},
    {"SpawnFastSecondZombie", "FastSecondZombie", "defolttimeSpawnFastSecondZombie",
     {"timeSpawnFastSecondZombie0", "timeSpawnFastSecondZombie1", "timeSpawnFastSecondZombie2",
      "timeSpawnFastSecondZombie3", "timeSpawnFastSecondZombie4"},
     "SaveTimeSpawnFastSecondZombie",
     {"OnChangeTimeSpawnFastSecondZombie_1_", "OnChangeTimeSpawnFastSecondZombie_2_",
      "OnChangeTimeSpawnFastSecondZombie_3_", "OnChangeTimeSpawnFastSecondZombie_4_"}},
    {"SpawnArmoredThirdZombie", "ArmoredThirdZombie", "defolttimeSpawnArmoredThirdZombie",
     {"timeSpawnArmoredThirdZombie0", "timeSpawnArmoredThirdZombie1", "timeSpawnArmoredThirdZombie2",
      "timeSpawnArmoredThirdZombie3", "timeSpawnArmoredThirdZombie4"},
     "SaveTimeSpawnArmoredThirdZombie",
     {"OnChangeTimeSpawnArmoredThirdZombie_1_", "OnChangeTimeArmoredThirdZombie_2_",
      "OnChangeTimeSpawnArmoredThirdZombie_3_", "OnChangeTimeSpawnArmoredThirdZombie_4_"}},
    {"SpawnShotFourthZombie", "ShotFourthZombie", "defoltTimeSpawnShotFourthZombie",
     {"timeSpawnShotFourthZombie0", "timeSpawnShotFourthZombie1", "timeSpawnShotFourthZombie2",
      "timeSpawnShotFourthZombie3", "timeSpawnShotFourthZombie4"},
     "SaveTimeSpawnShotFourthZombie",
     {"OnChangeTimeSpawnShotFourthZombie_1_", "OnChangeTimeSpawnShotFourthZombie_2_",
      "OnChangeTimeSpawnShotFourthZombie_3_", "OnChangeTimeSpawnShotFourthZombie_4_"}},
    {"SpawnBombFivsZombie", "BombFivsZombie", "defoltTimeSpawnBombFivsZombie",
     {"timeSpawnBombFivsZombie0", "timeSpawnBombFivsZombie1", "timeSpawnBombFivsZombie2", "timeSpawnBombFivsZombie3",
      "timeSpawnBombFivsZombie4"},
     "SaveTimeSpawnBombFivsZombie",
     {"OnChangeTimeSpawnBombFivsZombie_1_", "OnChangeTimeSpawnBombFivsZombie_2_", "OnChangeTimeSpawnBombFivsZombie_3_",
      "OnChangeTimeSpawnBombFivsZombie_4_"}},
    {"SpawnBossFirst", "BossFirst", "defolttimeSpawnBossFirst",
     {"timeSpawnBossFirst0", "timeSpawnBossFirst1", "timeSpawnBossFirst2", "timeSpawnBossFirst3",
      "timeSpawnBossFirst4"},
     "SaveTimeSpawnBossFirst",
     {"OnChangeTimeSpawnBossFirst_1_", "OnChangeTimeSpawnBossFirste_2_", "OnChangeTimeSpawnBossFirst_3_",
      "OnChangeTimeSpawnBossFirst_4_"}},
    {"SpawnBossSecond", "BossSecond", "defoltTimeSpawnBossSecond",
     {"timeSpawnBossSecond0", "timeSpawnBossSecond1", "timeSpawnBossSecond2", "timeSpawnBossSecond3",
      "timeSpawnBossSecond4"},
     "SaveTimeSpawnBossSecond",
     {"OnChangeTimeSpawnBossSecond_1_", "OnChangeTimeSpawnBossSecond_2_", "OnChangeTimeSpawnBossSecond_3_",
      "OnChangeTimeSpawnBossSecond_4_"}},
    {"SpawnBossThird", "BossThird", "defoltTimeSpawnBossThird",
     {"timeSpawnBossThird0", "timeSpawnBossThird1", "timeSpawnBossThird2", "timeSpawnBossThird3",
      "timeSpawnBossThird4"},
     "SaveTimeSpawnBossThird",
     {"OnChangeTimeSpawnBossThird_1_", "OnChangeTimeSpawnBossThird_2_", "OnChangeTimeSpawnBossThird_3_",
      "OnChangeTimeSpawnBossThird_4_"}},
    // Its template field keeps the exploding zombie's name although it holds the fourth boss.
    {"SpawnBombBossFourth", "BombFivsZombie", "defoltTimeSpawnBombBossFourth",
     {"timeSpawnBombBossFourth0", "timeSpawnBombBossFourth1", "timeSpawnBombBossFourth2", "timeSpawnBombBossFourth3",
      "timeSpawnBombBossFourth4"},
     "SaveTimeSpawnBombBossFourth",
     {"OnChangeTimeSpawnBombBossFourth_1_", "OnChangeTimeSpawnBombBossFourth_2_", "OnChangeTimeSpawnBombBossFourth_3_",
      "OnChangeTimeSpawnBombBossFourth_4_"}},
}};

template <SpawnerId Id>
class TimedSpawner : public Behaviour {
public:
    using Self = TimedSpawner;
    static constexpr const SpawnerRow& kRow = kSpawnerRows[Id];
    static constexpr const char* kClassName = kRow.className;

    ObjectRef SpawnZombiePisition;  // only its world y is used
    TemplateRef enemy;
    float defaultInterval = 0.0f;
    float interval0 = 0.0f;  // current: seconds between spawns
    float interval1 = 0.0f;  // levels 1..4
    float interval2 = 0.0f;
    float interval3 = 0.0f;
    float interval4 = 0.0f;
    Vec2 newSpawn;

    void onFirstFrame() override;
    // One more loop beside the running one, with the same interval.
    void StartSpawn() { start(loop()); }
    // One enemy now, at a random x of the enemy lane.
    void Spawn();
    // Level handler: the level's interval applies from the next wait, and is stored.
    template <int Level>
    void onLevel();

    static void describe(Describe<TimedSpawner>& d) { describeFamily(d, [](Describe<TimedSpawner>&) {}); }

protected:
    // `extra` adds a member's own fields after the template field.
    template <class D, class Extra>
    static void describeFamily(Describe<D>& d, Extra extra);

private:
    void storeInterval();
    static constexpr std::array<float TimedSpawner::*, 5> kIntervals{
        &TimedSpawner::interval0, &TimedSpawner::interval1, &TimedSpawner::interval2, &TimedSpawner::interval3,
        &TimedSpawner::interval4};
    Routine loop();
};

using SpawnFastSecondZombie = TimedSpawner<kSpawnFastSecondZombie>;
using SpawnArmoredThirdZombie = TimedSpawner<kSpawnArmoredThirdZombie>;
using SpawnShotFourthZombie = TimedSpawner<kSpawnShotFourthZombie>;
using SpawnBombFivsZombie = TimedSpawner<kSpawnBombFivsZombie>;
using SpawnBossFirst = TimedSpawner<kSpawnBossFirst>;
using SpawnBossSecond = TimedSpawner<kSpawnBossSecond>;
using SpawnBossThird = TimedSpawner<kSpawnBossThird>;
using SpawnBombBossFourth = TimedSpawner<kSpawnBombBossFourth>;

// The basic-zombie spawner, which also keeps `countZombie` basic zombies on the field.
class SpawnFirstZombie final : public TimedSpawner<kSpawnFirstZombie> {
    HG_BEHAVIOUR(SpawnFirstZombie);

    std::vector<ObjectRef> countFirstZombieInScene;  // the basic zombies found by the last count
    int countZombie = 0;

    // Counts the basic zombies, dying ones included; below the target, spawns one and counts
    // again after a short gap. Every death starts its own chain; each stops once the target is met.
    void SpawnZombieIffew();

    static void describe(Describe<SpawnFirstZombie>& d);

private:
    Routine gapBetwinSpawn();
};

template <SpawnerId Id>
template <int Level>
void TimedSpawner<Id>::onLevel() {
    interval0 = this->*kIntervals[Level];
    storeInterval();
}

template <SpawnerId Id>
template <class D, class Extra>
void TimedSpawner<Id>::describeFamily(Describe<D>& d, Extra extra) {
    using Self = D;
    d.INHERITED_FIELD(SpawnZombiePisition)
        .field(kRow.templateField, static_cast<TemplateRef D::*>(&TimedSpawner::enemy));
    extra(d);
    d.field(kRow.defaultField, static_cast<float D::*>(&TimedSpawner::defaultInterval));
    for (std::size_t i = 0; i < kIntervals.size(); ++i)
        d.field(kRow.intervalFields[i], static_cast<float D::*>(kIntervals[i]));
    d.INHERITED_FIELD(newSpawn)
        .handler("StartSpawn", &TimedSpawner::StartSpawn)
        .handler("Spawn", &TimedSpawner::Spawn)
        .handler(kRow.levelHandlers[0], &TimedSpawner::template onLevel<1>)
        .handler(kRow.levelHandlers[1], &TimedSpawner::template onLevel<2>)
        .handler(kRow.levelHandlers[2], &TimedSpawner::template onLevel<3>)
        .handler(kRow.levelHandlers[3], &TimedSpawner::template onLevel<4>);
}

}  // namespace hg::game
