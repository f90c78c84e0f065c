#include "game/spawning/escalation.hpp"

#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"

namespace hg::game {

void Escalation::onFirstFrame() {
    // A game that starts past the fourth threshold is already in the last stage.
    if (ProgresGame::countKillsWholGame > static_cast<float>(ScriptGamingEvents::_4_EventSpawnBombBossFourStatic)) Begin();
}

void Escalation::Begin() {
    if (begun_ || steps <= 0) return;
    begun_ = true;
    start(rise());
}

Routine Escalation::rise() {
    for (int step = 0; step < steps; ++step) {
        co_await wait(everySeconds);
        FIRE(EscalateEvent);
    }
}

}  // namespace hg::game
