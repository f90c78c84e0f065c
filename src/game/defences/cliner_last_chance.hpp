#pragma once
// The two weapons that travel up the field: the cliner, bought with score, rolls
// up from the bottom and is pushed sideways by tilting the phone; the last chance,
// bought with crystals, is a laser line that sweeps the whole field. Both are
// removed once past their height limit; nothing else stops them.
#include "platform/behaviour.hpp"
#include "platform/registry.hpp"

namespace hg::game {

class SpawnCliner final : public Behaviour {
    HG_BEHAVIOUR(SpawnCliner);

    TemplateRef Cliner;
    ObjectRef SpawnClinerPosition;
    Event ApClinerEffectEvent;

    // Every purchase sends its own cliner a second later.
    void OnSpawnClinerEvent() { start(clinerAfterDelay()); }
    void SpawnCliner_();

    static void describe(Describe<Self>& d) {
        d.FIELD(Cliner).FIELD(SpawnClinerPosition).FIELD(ApClinerEffectEvent).HANDLER(OnSpawnClinerEvent).HANDLER(
            SpawnCliner_);
    }

private:
    Routine clinerAfterDelay();
};

class SpeedCliner final : public Behaviour {
    HG_BEHAVIOUR(SpeedCliner);

    float speed = 1.0f;
    Vec2 dir{0.0f, 1.0f};
    float distance = 10.0f;  // removed above this height
    ObjectRef Rb;            // the body the tilt pushes: the cliner's own unless the scene says otherwise
    float forceValue = 1.0f;

    void onFirstFrame() override;
    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) {
        d.FIELD(speed).FIELD(dir).FIELD(distance).FIELD(Rb).FIELD(forceValue);
    }
};

class SpawnLastChanse final : public Behaviour {
    HG_BEHAVIOUR(SpawnLastChanse);

    TemplateRef LastChanse;
    ObjectRef SpawnLastChance;
    float timeDelaySpawnLastChance = 1.0f;
    Event ApLaserEffectEvent;

    void ActivateButtonLastChance() { start(sweepAfterDelay()); }
    void SpawnChanse();

    static void describe(Describe<Self>& d) {
        d.FIELD(LastChanse)
            .FIELD(SpawnLastChance)
            .FIELD(timeDelaySpawnLastChance)
            .FIELD(ApLaserEffectEvent)
            .HANDLER(ActivateButtonLastChance)
            .HANDLER(SpawnChanse);
    }

private:
    // The laser's hum starts at once; the sweep follows.
    Routine sweepAfterDelay();
};

class SpeedLastChance final : public Behaviour {
    HG_BEHAVIOUR(SpeedLastChance);

    float speed = 1.0f;
    Vec2 dir{0.0f, 1.0f};
    float distance = 10.0f;  // removed above this height

    void onPhysicsStep(float dt) override;

    static void describe(Describe<Self>& d) { d.FIELD(speed).FIELD(dir).FIELD(distance); }
};

}  // namespace hg::game
