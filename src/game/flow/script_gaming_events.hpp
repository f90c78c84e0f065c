#pragma once
// The boss event director's class-wide values, which the kill counter, the walkers
// and game over read: the four kill thresholds, the top-up hold flag, the boss
// event flags and the kill-count penalties.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

class ScriptGamingEvents final : public Behaviour {
    HG_BEHAVIOUR(ScriptGamingEvents);
    static void describe(Describe<ScriptGamingEvents>& d);

    // True while a boss event holds the spawners back: dying basic zombies ask for no replacement.
    static inline bool boolSpawnFirstZombieAditional = false;

    static inline bool boolStartEventFirstBoss = false;
    static inline bool boolStartEventSecondBoss = false;
    static inline bool boolStartEventThirdBoss = false;
    static inline bool boolStartEventFouthBoss = false;
    // A boss counts as killed until one is set up during its event: with no boss
    // alive, game over takes no penalty.
    static inline bool boolDeathBossFirst = true;
    static inline bool boolDeathBossSecond = true;
    static inline bool boolDeathBossThird = true;
    static inline bool boolDeathBombBossFour = true;

    static inline int minusScoreBossFirstStatic = 0;
    static inline int minusScoreBossSecondStatic = 0;
    static inline int minusScoreBossThirdStatic = 0;
    static inline int minusScoreBombBossFourStatic = 0;

    // Kill thresholds 1..4, compared by ProgresGame after every kill.
    static inline int _1_EventSpawnBossFirstStatic = 0;
    static inline int _2_EventSpawnFormationBossSecondStatic = 0;
    static inline int _3_EventSpawnBossTirdStatic = 0;
    static inline int _4_EventSpawnBombBossFourStatic = 0;
};

}  // namespace hg::game
