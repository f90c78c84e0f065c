#pragma once
// The fast zombie: it follows the enemy protocol, but instead of standing at the
// barrier it jumps it, passing through for 0.3 s as its collider turns into a
// trigger, and goes on to bite the home (the home deals the bites). It takes no
// bites from the barrier.
#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

class FastSecondZombie final : public EnemyProtocol {
    HG_BEHAVIOUR(FastSecondZombie);
    FastSecondZombie();

    // Game seconds the collider stays a trigger: the length of the jump.
    static constexpr float kJumpTime = 0.3f;

    float defolthealthFastSecondZombie = 0.0f;
    float healthFastSecondZombie0 = 0.0f;
    float healthFastSecondZombie1 = 0.0f;
    float healthFastSecondZombie2 = 0.0f;
    float healthFastSecondZombie3 = 0.0f;
    float healthFastSecondZombie4 = 0.0f;
    ObjectRef FastZombieAnimator;

    void onTriggerBegin(const Contact& c) override;

    void OnChangeHealthFastSecondZombie_1_() { applyLevel(healthFastSecondZombie1); }
    void OnChangeHealthFastSecondZombie_2_() { applyLevel(healthFastSecondZombie2); }
    void OnChangeHealthFastSecondZombie_3_() { applyLevel(healthFastSecondZombie3); }
    void OnChangeHealthFastSecondZombie_4_() { applyLevel(healthFastSecondZombie4); }
    void DeathFastSecondZombieEvent();

    static void describe(Describe<FastSecondZombie>& d);

private:
    float& health() override { return healthFastSecondZombie0; }
    float defaultHealth() const override { return defolthealthFastSecondZombie; }
    ObjectRef* animator() override { return &FastZombieAnimator; }
    void reportDeath() override { DeathFastSecondZombieEvent(); }
    void meetDefence(const Contact& c) override;
    void leaveDefence(const Contact& c) override;
    Routine waitJumptime();
};

}  // namespace hg::game
