#pragma once
// The barrier bought during a run: a wall in front of the home that takes the same
// bites and hits, shakes and sounds when struck, and breaks when its health runs
// out. Its spawner places one at a time, a second after the purchase.
#include "game/defences/contact_damage.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class Barrier final : public ContactDamage {
    HG_BEHAVIOUR(Barrier);

    int defoltHealthBarrier = 100;
    static inline int healthBarrier = 0;  // full health of the barriers of this run
    int _healthBarrierNow = 0;
    ObjectRef AnimBreakBarrier;  // the barrier's own animator, taken at its first frame
    float timeAnimation = 1.0f;  // length of the break animation

    void onFirstFrame() override;

    void BlinkingGetDamage();
    void DestroeBarrier();
    void Reset_helthNow() { _healthBarrierNow = healthBarrier; }

    static void describe(Describe<Self>& d);

private:
    void takeDamage(int damage) override;
    // Breaking the barrier with this bomb ends the run.
    void bombOfFourthBoss() override;
    // Health used up: back to full, and the way is open for the next barrier.
    bool brokeThrough();
    Routine breakAnimation();

    bool breaking_ = false;
};

class SpawnBarrier final : public Behaviour {
    HG_BEHAVIOUR(SpawnBarrier);

    TemplateRef Barrier;
    ObjectRef SpawnBarrierPosition;
    static inline bool boolFirstBarrier = true;  // true while none stands: a new one may be placed

    // Also loads the barriers' full health, which the shop raises before any barrier stands.
    void onFirstFrame() override;
    void SpawnBarrierFirst();
    void SpawnBarrier_();

    static void describe(Describe<Self>& d) {
        d.FIELD(Barrier).FIELD(SpawnBarrierPosition).FIELD(boolFirstBarrier).HANDLER(SpawnBarrierFirst).HANDLER(
            SpawnBarrier_);
    }

private:
    Routine placeAfterDelay();
};

}  // namespace hg::game
