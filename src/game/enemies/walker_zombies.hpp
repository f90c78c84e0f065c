#pragma once
// The two plain enemies: the basic zombie and the armoured one. Both walk straight
// down towards the barrier and the home and follow the common enemy protocol; the
// basic zombie's death also asks its spawner to keep their numbers up.
#include "game/enemies/enemy_protocol.hpp"

namespace hg::game {

class FirstZombie final : public EnemyProtocol {
    HG_BEHAVIOUR(FirstZombie);
    FirstZombie();

    float defolthealthFirstZpmbie = 0.0f;
    float healthFirstZpmbie0 = 0.0f;
    float healthFirstZpmbie1 = 0.0f;
    float healthFirstZpmbie2 = 0.0f;
    float healthFirstZpmbie3 = 0.0f;
    float healthFirstZpmbie4 = 0.0f;
    ObjectRef FirstZombieAnimator;

    void OnChangeHealthFirstZombie_1_() { applyLevel(healthFirstZpmbie1); }
    void OnChangeHealthFirstZombie_2_() { applyLevel(healthFirstZpmbie2); }
    void OnChangeHealthFirstZombie_3_() { applyLevel(healthFirstZpmbie3); }
    void OnChangeHealthFirstZombie_4_() { applyLevel(healthFirstZpmbie4); }
    void DeathFirstZombieEvent();
    void SpawnAdditionalZombie();

    static void describe(Describe<FirstZombie>& d);

private:
    float& health() override { return healthFirstZpmbie0; }
    float defaultHealth() const override { return defolthealthFirstZpmbie; }
    ObjectRef* animator() override { return &FirstZombieAnimator; }
    void requestReplacement() override { SpawnAdditionalZombie(); }
    void reportDeath() override { DeathFirstZombieEvent(); }
};

// Tougher, and not replaced when it dies: the top-up counts basic zombies only.
class ArmoredThirdZombie final : public EnemyProtocol {
    HG_BEHAVIOUR(ArmoredThirdZombie);
    ArmoredThirdZombie();

    float defolthealthArmoredThirdZombie = 0.0f;
    float healthArmoredThirdZombie0 = 0.0f;
    float healthArmoredThirdZombie1 = 0.0f;
    float healthArmoredThirdZombie2 = 0.0f;
    float healthArmoredThirdZombie3 = 0.0f;
    float healthArmoredThirdZombie4 = 0.0f;
    ObjectRef ArmoredZombieAnimator;

    void OnChangeHealthArmoredThirdZombie_1_() { applyLevel(healthArmoredThirdZombie1); }
    void OnChangeHealthArmoredThirdZombie_2_() { applyLevel(healthArmoredThirdZombie2); }
    void OnChangeHealthArmoredThirdZombie_3_() { applyLevel(healthArmoredThirdZombie3); }
    void OnChangeHealthArmoredThirdZombie_4_() { applyLevel(healthArmoredThirdZombie4); }
    void DeathArmoredThirdZombieEvent();

    static void describe(Describe<ArmoredThirdZombie>& d);

private:
    float& health() override { return healthArmoredThirdZombie0; }
    float defaultHealth() const override { return defolthealthArmoredThirdZombie; }
    ObjectRef* animator() override { return &ArmoredZombieAnimator; }
    void reportDeath() override { DeathArmoredThirdZombieEvent(); }
};

}  // namespace hg::game
