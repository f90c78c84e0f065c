/*
 * Buttons that load a scene by index. PLAY and reload raise the start screen flag before the load,
 * so it is already set when the new scene starts.
 */
#include "game/flow/scene_loads.hpp"

#include "game/flow/start_scene.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void ChangeScene::ActivateButtonStartGame() { engine().loadScene(kGameSceneIndex); }

void ChangeScene::ActivateButtonPlay() {
    StartScene::_activeStartScene = true;
    engine().loadScene(kGameSceneIndex);
}

void To0SceneTest::ActivateButtonTo0Scene() { engine().loadScene(kStartSceneIndex); }

void ReloadScene::ReloadScene_() {
    StartScene::_activeStartScene = true;
    engine().loadScene(engine().sceneIndex());
}

}  // namespace hg::game
