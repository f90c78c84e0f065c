#pragma once
// The bullets enemies fire at the defences: the third boss's and the shooting
// zombies'. A bullet flies straight at `speed` × `dir` (`dir` is not normalised: its
// length scales the speed) and vanishes on a defence, which deals its own damage.
// One that misses every defence is removed once it is well outside the field, so a
// long run does not pile up bodies flying nowhere.
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class EnemyBullet : public Behaviour {
public:
    float speed = 0.0f;  // world units per second per unit of `dir`
    Vec2 dir;
    // Farther than this from the field's centre, in x or y, the bullet is gone; 0 (a
    // template that leaves it out) sets no limit.
    float outsideField = 0.0f;

    void onPhysicsStep(float dt) override;
    void onContactBegin(const Contact& c) override;

protected:
    template <class D>
    static void describeShared(Describe<D>& d) {
        using Self = D;
        d.INHERITED_FIELD(speed).INHERITED_FIELD(dir).INHERITED_FIELD(outsideField);
    }
};

class SpeedBulleyBossThird final : public EnemyBullet {
    HG_BEHAVIOUR(SpeedBulleyBossThird);
    static void describe(Describe<SpeedBulleyBossThird>& d) { describeShared(d); }
};

class SpeedBulleyShotFourthZombie final : public EnemyBullet {
    HG_BEHAVIOUR(SpeedBulleyShotFourthZombie);
    static void describe(Describe<SpeedBulleyShotFourthZombie>& d) { describeShared(d); }
};

}  // namespace hg::game
