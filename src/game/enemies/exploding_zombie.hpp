#pragma once
// The exploding zombie: it follows the enemy protocol down the field and blows up
// on its first solid contact with the barrier or the home, which subtract the
// blast themselves. A blow-up is no kill: the zombie is simply gone after the
// explosion, with no report, score or coin; killed before, it never explodes.
#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

class BombFivsZombie final : public EnemyProtocol {
    HG_BEHAVIOUR(BombFivsZombie);
    BombFivsZombie();

    float defoltHealthBombFivsZombie = 0.0f;
    float healthBombFivsZombie0 = 0.0f;
    float healthBombFivsZombie1 = 0.0f;
    float healthBombFivsZombie2 = 0.0f;
    float healthBombFivsZombie3 = 0.0f;
    float healthBombFivsZombie4 = 0.0f;
    float timeBlowUp = 0.0f;  // seconds from the start of the explosion to removal
    ObjectRef BombFivsZombieAnimator;

    void OnChangeHealthBombFivsZombie_1_() { applyLevel(healthBombFivsZombie1); }
    void OnChangeHealthBombFivsZombie_2_() { applyLevel(healthBombFivsZombie2); }
    void OnChangeHealthBombFivsZombie_3_() { applyLevel(healthBombFivsZombie3); }
    void OnChangeHealthBombFivsZombie_4_() { applyLevel(healthBombFivsZombie4); }
    void DeathBombFivsZombieEvent();
    // Stops, turns into a trigger so nothing meets its blast twice, and explodes.
    void BlowUpZombie();

    static void describe(Describe<BombFivsZombie>& d);

private:
    float& health() override { return healthBombFivsZombie0; }
    float defaultHealth() const override { return defoltHealthBombFivsZombie; }
    ObjectRef* animator() override { return &BombFivsZombieAnimator; }
    void reportDeath() override { DeathBombFivsZombieEvent(); }
    void meetDefence(const Contact& c) override;
    Routine waitBlowUp();
};

}  // namespace hg::game
