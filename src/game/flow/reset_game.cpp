#include "game/flow/reset_game.hpp"

#include "game/flow/scene_loads.hpp"
#include "game/flow/start_scene.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void ResetGame::OpenConfirmReset() {
    if (GameObject* text = scene().get(ConfirmResetText); text && text->ui) text->ui->text = resetQuestion(question, lineLength);
    if (GameObject* screen = scene().get(ConfirmResetUI)) screen->setActive(true);
}

void ResetGame::CloseConfirmReset() {
    if (GameObject* screen = scene().get(ConfirmResetUI)) screen->setActive(false);
}

void ResetGame::ActivatiResetButton() {
    resetProgress(engine().store());
    // As at a launch: the title first, then the game scene with its start screen.
    StartScene::_activeStartScene = false;
    engine().loadScene(kStartSceneIndex);
}

}  // namespace hg::game
