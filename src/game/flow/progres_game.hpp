#pragma once
// Kill progression: the whole-game kill count, kept across runs and launches, whose
// four thresholds start the boss events and raise the level; and the kill bar.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ProgresGame final : public Behaviour {
    HG_BEHAVIOUR(ProgresGame);
    static void describe(Describe<ProgresGame>& d);

    int defoltCountKillsGame = 0;
    // Held and stored as a float; it only ever takes whole values.
    static inline float countKillsWholGame = 0.0f;
    Event ChangeLevel_0_1_Event;  // no threshold fires it
    Event ChangeLevel_1_2_Event;
    Event ChangeLevel_2_3_Event;
    Event ChangeLevel_3_4_Event;
    Event Start_1_Event;
    Event Start_2_Event;
    Event Start_3_Event;
    Event Start_4_Event;

    // At creation, before any first frame: the director compares the count at its own first frame.
    void onCreate() override;
    // The second half of every enemy's death report.
    void OnDeathEnemyEvent();
};

class ProgresBarKills final : public Behaviour {
    HG_BEHAVIOUR(ProgresBarKills);
    static void describe(Describe<ProgresBarKills>& d) { d.FIELD(image).FIELD(endKills); }

    ObjectRef image;   // the bar's fill image
    int endKills = 0;  // the count at which the bar is full

    void onFrame(float dt) override;
};

}  // namespace hg::game
