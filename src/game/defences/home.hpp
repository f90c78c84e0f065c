#pragma once
// The home at the bottom of the field: bitten on timers by the zombies that reach
// it, hit once by projectiles and exploding enemies, and the end of the run when
// its health runs out. Every hit sets its "Bitten" trigger; the fall leaves a ruin
// in its place that collapses in dust and clears itself away, and shakes the
// camera. Also the spawner that places it and its health bar.
#include "game/defences/contact_damage.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class HomeAttack final : public ContactDamage {
    HG_BEHAVIOUR(HomeAttack);

    int defoltHealth = 100;
    static inline int health = 0;  // full health of this run, read by the bar
    // The home of this run has fallen: the spawners send no one more. Set afresh when a home is placed.
    static inline bool fallen = false;
    int _healthNow = 0;
    // The jumping zombie bites the home only: the barrier has no timer for it.
    int damageFastSeconfZombie = 0;
    float _attackDelayFastSeconfZombie = 0.0f;
    // Created where the home stood when it falls, its "Collapse" trigger set; it
    // removes itself once its collapse has played.
    TemplateRef Ruin;

    void onFirstFrame() override;
    void onContactContinue(const Contact& c) override;

    // Hit sound, then the fall if the health is gone.
    void ApHitBarrier_HomeEffect();
    // The fall at once, whatever the health: a fourth-boss bomb broke the barrier.
    void DeathHomeBeforeBossFour();
    void Reset_helthNow();

    static void describe(Describe<Self>& d);

private:
    void takeDamage(int damage) override;
    void fall();
};

// Places the home when the run begins and shows its bar.
class SpawnHome final : public Behaviour {
    HG_BEHAVIOUR(SpawnHome);

    TemplateRef Home;
    ObjectRef SpawnPosition;
    Event ShowBarHealthHomeEvent;

    void onFirstFrame() override { OnSpawnHomeEvent(); }
    void OnSpawnHomeEvent();

    static void describe(Describe<Self>& d) {
        d.FIELD(Home).FIELD(SpawnPosition).FIELD(ShowBarHealthHomeEvent).HANDLER(OnSpawnHomeEvent);
    }
};

// The home's health as a fill fraction.
class ProgresBarHealthHome final : public Behaviour {
    HG_BEHAVIOUR(ProgresBarHealthHome);

    ObjectRef image;
    static inline int value = 0;  // the health shown; written by the home only

    void onFrame(float dt) override;
    void OnShowBarHealthHome();
    void OnHideBarHealthHome();

    static void describe(Describe<Self>& d) {
        d.FIELD(image).FIELD(value).HANDLER(OnShowBarHealthHome).HANDLER(OnHideBarHealthHome);
    }
};

}  // namespace hg::game
