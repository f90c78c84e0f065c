#pragma once
// Buttons that load scenes by build index: 0 is the start scene, 1 the game.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

inline constexpr int kStartSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;

class ChangeScene final : public Behaviour {
    HG_BEHAVIOUR(ChangeScene);
    void ActivateButtonStartGame();
    // The title's PLAY: one tap starts the run, the game scene's start screen is
    // skipped as after a reload (the instruction it held is the field's first hint).
    void ActivateButtonPlay();
    static void describe(Describe<Self>& d) { d.HANDLER(ActivateButtonStartGame).HANDLER(ActivateButtonPlay); }
};

class To0SceneTest final : public Behaviour {
    HG_BEHAVIOUR(To0SceneTest);
    void ActivateButtonTo0Scene();
    static void describe(Describe<Self>& d) { d.HANDLER(ActivateButtonTo0Scene); }
};

// Reloads the current scene; from then on this launch skips the game's start screen.
class ReloadScene final : public Behaviour {
    HG_BEHAVIOUR(ReloadScene);
    ObjectRef StartSceneImage;
    void ReloadScene_();
    static void describe(Describe<Self>& d) { d.FIELD(StartSceneImage).HANDLER(ReloadScene_); }
};

}  // namespace hg::game
