#pragma once
// The fast zombie: it follows the enemy protocol, but instead of standing at the
// barrier it jumps it, passing through for 0.3 s as its collider turns into a
// trigger, and goes on to bite the home (the home deals the bites). It takes no
// bites from the barrier.
#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

class FastSecondZombie final : public FamilyMember<FastSecondZombie, EnemyProtocol> {
    HG_BEHAVIOUR(FastSecondZombie);
    // Its barrier and home animations are told apart in its own contact handling.
    static constexpr EnemyRow kRow{
        .healthKey = "SaveHealthFastSecondZombie",
        .defaultHealth = "defolthealthFastSecondZombie",
        .health = "healthFastSecondZombie",
        .levelHandlers = {"OnChangeHealthFastSecondZombie_1_", "OnChangeHealthFastSecondZombie_2_",
                          "OnChangeHealthFastSecondZombie_3_", "OnChangeHealthFastSecondZombie_4_"},
        .animator = "FastZombieAnimator",
        .deathReport = "DeathFastSecondZombieEvent",
        .score = {named::GameManagerScore, "ScoreInGame", "OnDeathFastSecondZombieEvent"},
        .attackTrigger = nullptr,
        .walkTrigger = nullptr,
        .deathTrigger = triggers::StartDeathTrigger,
        .barrierTimer = false,
        .barrierBites = false};

    // Game seconds the collider stays a trigger: the length of the jump.
    static constexpr float kJumpTime = 0.3f;

    void onTriggerBegin(const Contact& c) override;

private:
    void meetDefence(const Contact& c) override;
    void leaveDefence(const Contact& c) override;
    Routine waitJumptime();
};

}  // namespace hg::game
