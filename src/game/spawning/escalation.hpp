#pragma once
// The rise within a run. The four boss events open the stages and raise the level
// four times; between them, and after the fourth for good, nothing else would
// change, and a player strong enough for a stage would hold it for ever. From the
// boss event `fromEvent` on (bound in the scene to call `Begin`), or from the start
// of a game whose stored kills are already past that event's threshold,
// `Escalation` fires its event every `everySeconds` seconds of game time, at most
// `steps` times a game; the scene binds it to what rises (one more spawning loop
// of a spawner adds that spawner's whole rate again).
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class Escalation final : public Behaviour {
    HG_BEHAVIOUR(Escalation);
    int fromEvent = 4;           // the boss event (1 to 4) past whose threshold a game begins at once
    float everySeconds = 60.0f;  // game seconds between two steps
    int steps = 0;               // at most this many steps a game; 0: none
    Event EscalateEvent;         // one step

    void onFirstFrame() override;
    // Starts the steps; a second call changes nothing.
    void Begin();

    static void describe(Describe<Escalation>& d) {
        d.FIELD(fromEvent).FIELD(everySeconds).FIELD(steps).FIELD(EscalateEvent).HANDLER(Begin);
    }

private:
    Routine rise();
    bool begun_ = false;
};

}  // namespace hg::game
