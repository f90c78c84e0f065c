#pragma once
// The exploding zombie: it follows the enemy protocol down the field and blows up
// on its first solid contact with the barrier or the home, which subtract the
// blast themselves. A blow-up is no kill: the zombie is simply gone after the
// explosion, with no report, score or coin; killed before, it never explodes.
#include "game/enemies/enemy_protocol.hpp"
#include "platform/core/object.hpp"

namespace hg::game {

// The blow-up of an enemy that explodes at the defences (the exploding zombie, the
// fourth boss), on top of the enemy class `Base`. `blast` is what is heard and felt.
template <class Base>
class Exploding : public Base {
public:
    float timeBlowUp = 0.0f;  // seconds from the start of the explosion to removal

    // Stops, turns into a trigger so nothing meets its blast twice, and explodes.
    void BlowUpZombie() {
        this->boolStopMove = true;
        this->walk();
        this->object().setColliderTrigger(true);
        this->start(waitBlowUp());
    }

protected:
    using Base::Base;
    virtual void blast() = 0;

private:
    void meetDefence(const Contact&) override { BlowUpZombie(); }

    Routine waitBlowUp() {
        this->animate(triggers::ExplosionTrigger);
        blast();
        co_await wait(timeBlowUp);
        // Killed during the blast, its death routine may have ended first and reported.
        if (!this->object().removing()) this->object().remove();
    }
};

class BombFivsZombie final : public FamilyMember<BombFivsZombie, Exploding<EnemyProtocol>> {
    HG_BEHAVIOUR(BombFivsZombie);
    // Its barrier timer fields exist but it never stands at the barrier: it explodes there.
    static constexpr EnemyRow kRow{
        .healthKey = "SaveHealthBombFivsZombie",
        .defaultHealth = "defoltHealthBombFivsZombie",
        .health = "healthBombFivsZombie",
        .levelHandlers = {"OnChangeHealthBombFivsZombie_1_", "OnChangeHealthBombFivsZombie_2_",
                          "OnChangeHealthBombFivsZombie_3_", "OnChangeHealthBombFivsZombie_4_"},
        .animator = "BombFivsZombieAnimator",
        .deathReport = "DeathBombFivsZombieEvent",
        .score = {named::GameManagerScore, "ScoreInGame", "OnDeathBombFivsZombieEvent"},
        .attackTrigger = nullptr,
        .walkTrigger = nullptr,
        .deathTrigger = triggers::DeathTrigger,
        .barrierBites = false,
        .splitDeath = true};

    static void describe(Describe<BombFivsZombie>& d);

private:
    void blast() override;
};

}  // namespace hg::game
