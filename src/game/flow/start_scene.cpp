/*
 * Freezes game time on creation and releases it on one of two paths: at once if the static flag is
 * already set, otherwise later through the button handler. Both paths end with time scale 1 and
 * the start screen inactive.
 */
#include "game/flow/start_scene.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void StartScene::onCreate() {
    engine().setTimeScale(0.0f);
    if (!_activeStartScene) return;
    if (GameObject* music = scene().get(ApGameScene)) music->playTrack();
    if (GameObject* sound = scene().get(APStartScene)) sound->setActive(false);
    engine().setTimeScale(1.0f);
    if (GameObject* screen = scene().get(StartSceneObj)) screen->setActive(false);
}

void StartScene::ActiveButtonStartScene() {
    if (GameObject* music = scene().get(SoundTrackStartScene)) music->stopTrack();
    if (GameObject* screen = scene().get(StartSceneObj)) screen->setActive(false);
    engine().setTimeScale(1.0f);
    // Game music loops for as long as the run lasts, and stops with the scene.
    if (GameObject* music = scene().get(SoundTrackGameScene); music && music->audio) {
        // The clip and loop flag go in before playTrack, so the track starts with them.
        music->audio->clip = AudioClipGameScene;
        music->audio->loop = true;
        music->playTrack();
    }
}

}  // namespace hg::game
