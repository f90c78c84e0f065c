#pragma once
// The flying gift: a button that crosses the screen every so often and, when tapped,
// gives either a crystal or a burst of coins with some run score.
#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace hg::game {

// Makes a gift every `timeStartSpawnFlyingGift` seconds of game time for as long as
// it lives, whether the earlier gifts were tapped or not.
class SpawnFlyinfGift final : public Behaviour {
    HG_BEHAVIOUR(SpawnFlyinfGift);
    static void describe(Describe<Self>& d);

    ObjectRef PerentFlayngGift;  // every gift is made under it, at the template's own placement
    TemplateRef FlyinfGift;
    ObjectRef newFlyingGift;  // the latest gift
    ObjectRef rfv;            // the spawner moves here after each gift
    float timeStartSpawnFlyingGift = 0.0f;

    void onFirstFrame() override;

private:
    Routine spawnLoop();
    void spawnGift();
};

// Moves the gift by a fixed step every frame, paused or not. A gift on the screen
// steps in reference pixels, a gift in the field in world units; y is up in both.
// A gift that has left the screen and is not coming back is removed.
class FlyingGift final : public Behaviour {
    HG_BEHAVIOUR(FlyingGift);
    static void describe(Describe<Self>& d) { d.FIELD(speedFlyingGift).FIELD(DirectionslMove); }

    float speedFlyingGift = 0.0f;  // per frame, not per second
    Vec2 DirectionslMove;

    void onFrame(float dt) override;

private:
    bool goneForGood(Vec2 step) const;
};

// The gift's tap: a draw of 1 gives a crystal, any other draw coins and run score.
class ActiveButtonFlyingGift final : public Behaviour {
    HG_BEHAVIOUR(ActiveButtonFlyingGift);
    static void describe(Describe<Self>& d);

    int leagthRandom = 0;  // the draw is uniform in 0 .. leagthRandom - 1
    int countScoreInGift = 0;
    TemplateRef Cristal;

    void ActiveButton();
};

}  // namespace hg::game
