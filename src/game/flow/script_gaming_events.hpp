#pragma once
// The boss event director: it owns the four kill thresholds, decides which of the
// nine timed spawners run (the stage the kill count has reached), and stages the
// four boss events the kill counter starts. It also owns the class-wide values the
// kill counter, the walkers, the bosses and game over read: the thresholds, the
// top-up hold flag, the boss event flags and the kill-count penalties.
#include <span>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ScriptGamingEvents final : public Behaviour {
    HG_BEHAVIOUR(ScriptGamingEvents);
    static void describe(Describe<ScriptGamingEvents>& d);

    ObjectRef GameObjectSpawner;        // carries the nine timed spawners
    ObjectRef GameObjectSpawnerEvents;  // kept for the scene; nothing reads it
    ObjectRef GameManagerSpawnerEvents; // carries the four boss formations

    // True while a boss event holds the spawners back: dying basic zombies ask for no replacement.
    static inline bool boolSpawnFirstZombieAditional = false;

    int _1_EventSpawnBossFirst = 0;  // kill thresholds 1..4
    int _2_EventSpawnFormationBossSecond = 0;
    int _3_EventSpawnBossTird = 0;
    int _4_EventSpawnBombBossFour = 0;
    // Whole seconds of game time.
    int after_1_Event = 0;    // event 1 to stage 1
    int after_2_Event = 0;    // event 2 to its formation
    int after_2_1_Event = 0;  // that formation to stage 2
    int after_3_Event = 0;
    int after_3_1_Event = 0;
    int after_4_Event = 0;
    int after_4_1_Event = 0;

    // Event-started flags are class-wide and lowered by each game scene's creation: a
    // boss set up while its flag is up belongs to the event. A boss counts as killed until one is set up during its
    // event: with no event boss alive, game over takes no penalty.
    static inline bool boolStartEventFirstBoss = false;
    static inline bool boolDeathBossFirst = true;
    static inline bool boolStartEventSecondBoss = false;
    static inline bool boolDeathBossSecond = true;
    static inline bool boolStartEventThirdBoss = false;
    static inline bool boolDeathBossThird = true;
    static inline bool boolStartEventFouthBoss = false;
    static inline bool boolDeathBombBossFour = true;

    // Kills taken back at game over for each event boss left alive, and their copies for game over.
    int minusScoreBossFirst = 0;
    static inline int minusScoreBossFirstStatic = 0;
    int minusScoreBossSecond = 0;
    static inline int minusScoreBossSecondStatic = 0;
    int minusScoreBossThird = 0;
    static inline int minusScoreBossThirdStatic = 0;
    int minusScoreBombBossFour = 0;
    static inline int minusScoreBombBossFourStatic = 0;

    // Copies of the thresholds, compared by the kill counter after every kill.
    static inline int _1_EventSpawnBossFirstStatic = 0;
    static inline int _2_EventSpawnFormationBossSecondStatic = 0;
    static inline int _3_EventSpawnBossTirdStatic = 0;
    static inline int _4_EventSpawnBombBossFourStatic = 0;

    // Resets the per-scene flags, publishes thresholds and penalties, and leaves only the basic zombies on.
    void onCreate() override;
    // Restores the stage the stored kill count has already passed; no event is replayed.
    void onFirstFrame() override;

    void OnStart_1_Evenr();
    void OnStart_2_Event();
    void OnStart_3_Event();
    void OnStart_4_Event();

private:
    // Spawner class names, switched in the listed order.
    using Spawners = std::span<const char* const>;
    struct HeldEvent;
    static const HeldEvent kEvent2;
    static const HeldEvent kEvent3;
    static const HeldEvent kEvent4;

    Routine startSpawnFastSecondZombie();
    void startHeld(const HeldEvent& e);
    Routine waitFormation(const HeldEvent* e);
    Routine waitStage(const HeldEvent* e);

    void enable(Spawners spawners, bool on = true);
    // `StartSpawn` of one formation behaviour.
    void startFormation(const char* formationClass);
};

}  // namespace hg::game
