#include "game/flow/pause.hpp"

#include "game/economy/upgrades.hpp"
#include "game/scene_names.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void Pause::onFirstFrame() { show(false); }

void Pause::onFocusLost() {
    // A run is on while the home stands and game time runs or the shop holds it: the
    // start screen, the pause itself and the game-over screen stay as they are.
    const bool held = engine().timeScale() <= 0.0f && !OpenCloseStoreUp::bollOpenUp;
    if (held || boolOpenPause || scene().withTag(tags::Home).empty()) return;
    ActivateButtonOpenPause();
}

void Pause::ActivateButtonOpenPause() {
    FIRE(StopKIller);
    show(true);
    engine().setTimeScale(0.0f);
}

void Pause::ActivateButtonClosePause() {
    FIRE(StartKiller);
    show(false);
    engine().setTimeScale(1.0f);
}

void Pause::show(bool on) {
    boolOpenPause = on;
    if (GameObject* screen = scene().get(PauseUI)) screen->setActive(on);
}

}  // namespace hg::game
