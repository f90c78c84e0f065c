#pragma once
// The two plain enemies: the basic zombie and the armoured one. Both walk straight
// down towards the barrier and the home and follow the common enemy protocol; the
// basic zombie's death also asks its spawner to keep their numbers up.
#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

class FirstZombie final : public FamilyMember<FirstZombie, EnemyProtocol> {
    HG_BEHAVIOUR(FirstZombie);
    static constexpr EnemyRow kRow{
        .healthKey = "SaveHealthFirstZombie",
        .defaultHealth = "defolthealthFirstZpmbie",
        .health = "healthFirstZpmbie",
        .levelHandlers = {"OnChangeHealthFirstZombie_1_", "OnChangeHealthFirstZombie_2_", "OnChangeHealthFirstZombie_3_",
                          "OnChangeHealthFirstZombie_4_"},
        .animator = "FirstZombieAnimator",
        .deathReport = "DeathFirstZombieEvent",
        .score = {named::GameManagerScore, "ScoreInGame", "OnDeathFirstZombieEvent"},
        .attackTrigger = triggers::StartTakeDamage,
        .walkTrigger = triggers::StartMove,
        .deathTrigger = triggers::StartDeath};

    void SpawnAdditionalZombie();
    static void describe(Describe<FirstZombie>& d);

private:
    void requestReplacement() override { SpawnAdditionalZombie(); }
};

// Tougher, and not replaced when it dies: the top-up counts basic zombies only.
class ArmoredThirdZombie final : public FamilyMember<ArmoredThirdZombie, EnemyProtocol> {
    HG_BEHAVIOUR(ArmoredThirdZombie);
    static constexpr EnemyRow kRow{
        .healthKey = "SaveHealthArmoredThirdZombie",
        .defaultHealth = "defolthealthArmoredThirdZombie",
        .health = "healthArmoredThirdZombie",
        .levelHandlers = {"OnChangeHealthArmoredThirdZombie_1_", "OnChangeHealthArmoredThirdZombie_2_",
                          "OnChangeHealthArmoredThirdZombie_3_", "OnChangeHealthArmoredThirdZombie_4_"},
        .animator = "ArmoredZombieAnimator",
        .deathReport = "DeathArmoredThirdZombieEvent",
        .score = {named::GameManagerScore, "ScoreInGame", "OnDeathArmoredThirdZombieEvent"},
        .attackTrigger = triggers::AtackTrigger,
        .walkTrigger = triggers::RunTrigger,
        .deathTrigger = triggers::DeathTrigger};
};

}  // namespace hg::game
