#include "game/flow/pause.hpp"

#include "game/scene_names.hpp"
#include "game/time_holds.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void Pause::onFirstFrame() {
    TimeHolds::forget(TimeHolder::Pause);
    show(false);
}

void Pause::onFocusLost() {
    // A run is on while the home stands and game time runs or the shop holds it: the
    // start screen, the pause itself and the game-over screen stay as they are.
    const bool held = engine().timeScale() <= 0.0f && !TimeHolds::heldBy(TimeHolder::Shop);
    if (held || boolOpenPause || scene().withTag(tags::Home).empty()) return;
    ActivateButtonOpenPause();
}

void Pause::ActivateButtonOpenPause() {
    FIRE(StopKIller);
    show(true);
    TimeHolds::hold(engine(), TimeHolder::Pause);
}

void Pause::ActivateButtonClosePause() {
    FIRE(StartKiller);
    show(false);
    TimeHolds::release(engine(), TimeHolder::Pause);
}

void Pause::show(bool on) {
    boolOpenPause = on;
    if (GameObject* screen = scene().get(PauseUI)) screen->setActive(on);
}

}  // namespace hg::game
