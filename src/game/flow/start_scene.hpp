#pragma once
// The start screen of the game scene: it holds the game paused until the player
// taps start. After a reload within the same launch it is skipped.
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class StartScene final : public Behaviour {
    HG_BEHAVIOUR(StartScene);

    ObjectRef StartSceneObj;         // the start screen
    ObjectRef APStartScene;          // the start screen's sound object
    ObjectRef ApGameScene;           // sound source of the game scene
    ObjectRef SoundTrackStartScene;  // the start screen's music
    ObjectRef SoundTrackGameScene;   // plays the game music
    std::string AudioClipGameScene;
    static inline bool _activeStartScene = false;  // set by a reload: skip the start screen

    // Before any first frame, so nothing of the game moves until start.
    void onCreate() override;
    void ActiveButtonStartScene();

    static void describe(Describe<Self>& d) {
        d.FIELD(StartSceneObj)
            .FIELD(APStartScene)
            .FIELD(ApGameScene)
            .FIELD(SoundTrackStartScene)
            .FIELD(SoundTrackGameScene)
            .FIELD(AudioClipGameScene)
            .FIELD(_activeStartScene)
            .HANDLER(ActiveButtonStartScene);
    }
};

}  // namespace hg::game
