#include "game/spawning/escalation.hpp"

#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"

namespace hg::game {

void Escalation::onFirstFrame() {
    // A game that starts past the event's threshold is already in the stages that rise.
    using E = ScriptGamingEvents;
    const int thresholds[] = {E::_1_EventSpawnBossFirstStatic, E::_2_EventSpawnFormationBossSecondStatic,
                              E::_3_EventSpawnBossTirdStatic, E::_4_EventSpawnBombBossFourStatic};
    if (fromEvent < 1 || fromEvent > 4) return;
    if (ProgresGame::countKillsWholGame > static_cast<float>(thresholds[fromEvent - 1])) Begin();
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
