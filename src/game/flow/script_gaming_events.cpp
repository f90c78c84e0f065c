#include "game/flow/script_gaming_events.hpp"

namespace hg::game {

void ScriptGamingEvents::describe(Describe<ScriptGamingEvents>& d) {
    d.FIELD(boolSpawnFirstZombieAditional)
        .FIELD(boolStartEventFirstBoss)
        .FIELD(boolDeathBossFirst)
        .FIELD(boolStartEventSecondBoss)
        .FIELD(boolDeathBossSecond)
        .FIELD(boolStartEventThirdBoss)
        .FIELD(boolDeathBossThird)
        .FIELD(boolStartEventFouthBoss)
        .FIELD(boolDeathBombBossFour)
        .FIELD(minusScoreBossFirstStatic)
        .FIELD(minusScoreBossSecondStatic)
        .FIELD(minusScoreBossThirdStatic)
        .FIELD(minusScoreBombBossFourStatic)
        .FIELD(_1_EventSpawnBossFirstStatic)
        .FIELD(_2_EventSpawnFormationBossSecondStatic)
        .FIELD(_3_EventSpawnBossTirdStatic)
        .FIELD(_4_EventSpawnBombBossFourStatic);
}

}  // namespace hg::game
