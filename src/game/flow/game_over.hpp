#pragma once
// The end of a run: the kill-count penalties for bosses left alive, the game-over
// screen a moment after the home falls, its two buttons that sweep the field, and
// the seal of a new best score.
#include <string>
#include <vector>

#include "game/scene_names.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class OpenCloseWasted final : public Behaviour {
    HG_BEHAVIOUR(OpenCloseWasted);

    ObjectRef Wasted;  // the game-over screen
    ObjectRef texHighCountKills;
    ObjectRef textCountKills;
    std::vector<ObjectRef> DestroyAllObjectFirstZombie;
    std::vector<ObjectRef> DestroyAllObjectFastSecondZombie;
    std::vector<ObjectRef> DestroyAllObjectBossFirst;
    Event ShowBetwinADSEvent;  // the between-runs ad placement, just before the screen opens
    ObjectRef TextPenalty;     // says what the bosses left alive took back, or nothing
    std::string penaltyMessage;  // "{kills}" stands for the kills taken back
    static inline bool boolOpenWasted = false;  // the game-over screen is up: a break in play

    void onFirstFrame() override { show(false); }

    void OnDestroyHomeEvent();
    void ActiveteButtinGoToUP();
    void ActiveteButtinContinue();

    // Remove every enemy of one kind from the field.
    void DestroyAllFirstZombie() { sweep(tags::FirstZombie, DestroyAllObjectFirstZombie); }
    void DestroyAllFastSecondZombie() { sweep(tags::FastSecondZombie, DestroyAllObjectFastSecondZombie); }
    void DestroyAllBossFirst() { sweep(tags::BossFirst, DestroyAllObjectBossFirst); }

    static void describe(Describe<Self>& d) {
        d.FIELD(Wasted)
            .FIELD(texHighCountKills)
            .FIELD(textCountKills)
            .FIELD(DestroyAllObjectFirstZombie)
            .FIELD(DestroyAllObjectFastSecondZombie)
            .FIELD(DestroyAllObjectBossFirst)
            .FIELD(ShowBetwinADSEvent)
            .FIELD(TextPenalty)
            .FIELD(penaltyMessage)
            .HANDLER(OnDestroyHomeEvent)
            .HANDLER(ActiveteButtinGoToUP)
            .HANDLER(ActiveteButtinContinue);
    }

private:
    Routine wasted();
    void chargeBossesLeftAlive();
    void sweep(const char* tag, std::vector<ObjectRef>& scratch);
    void show(bool on);
};

// The new-record seal on the game-over screen.
class SpawnSeal final : public Behaviour {
    HG_BEHAVIOUR(SpawnSeal);

    ObjectRef PerentWasted;  // the game-over screen that holds the seal
    TemplateRef Seal;
    ObjectRef newSeal;
    ObjectRef SpawnPosition;  // where the seal stands on the screen

    // The seal belongs to the screen: it shows and hides with it.
    void onFrame(float dt) override;
    void SealEvent();

    static void describe(Describe<Self>& d) {
        d.FIELD(PerentWasted).FIELD(Seal).FIELD(newSeal).FIELD(SpawnPosition).HANDLER(SealEvent);
    }
};

// Two buttons that show and hide an object.
class TestWastedImage final : public Behaviour {
    HG_BEHAVIOUR(TestWastedImage);

    ObjectRef wested;

    void ActiveButtonOn();
    void ActiveButtonOff();

    static void describe(Describe<Self>& d) { d.FIELD(wested).HANDLER(ActiveButtonOn).HANDLER(ActiveButtonOff); }
};

}  // namespace hg::game
