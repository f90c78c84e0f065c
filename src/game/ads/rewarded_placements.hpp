#pragma once
// The two rewarded placements, alike but for what the reward does. A show request
// shows the current ad when it is loaded; when it failed or was used up, a fresh
// one is requested in its place. A tap while the ad still loads is answered: the
// button says it is loading, and the ad shows the moment it comes, as long as the
// button is still on screen (the player has not gone back to play). A load that
// fails says so on the button; the next tap tries again. The reward comes once per
// ad, when the player has watched it to the end.
#include <string>

#include "game/family.hpp"
#include "platform/services/ads.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class RewardedPlacement : public Behaviour {
public:
    std::string RewardetUnitId;
    ObjectRef ButtonShowAd;   // the button that asks for the ad
    std::string textLoading;  // its label while the ad loads
    std::string textFailed;   // its label when the load failed

    void onCreate() override { requestFresh(); }
    void onFirstFrame() override;
    // While a tap waits for its ad.
    void onFrame(float dt) override;

protected:
    void showRequested();
    virtual void rewardEarned() = 0;

private:
    void requestFresh();
    void label(const std::string& text);
    void stopWaiting(const std::string& text);
    Ad rewardedAd;
    bool waiting_ = false;
    std::string label_;  // the button's own label
};

// Its reward fires its event and leaves the game paused (time scale 0), as the
// panel it is watched from holds the game still.
class ADS1EnergePipe final : public RewardedPlacement {
    HG_BEHAVIOUR(ADS1EnergePipe);

    Event ADSWatch1EneggePipe;

    void OnStartWatch1EnergePipeEvent() { showRequested(); }

    static void describe(Describe<Self>& d) {
        d.INHERITED_FIELD(RewardetUnitId)
            .INHERITED_FIELD(ButtonShowAd)
            .INHERITED_FIELD(textLoading)
            .INHERITED_FIELD(textFailed)
            .FIELD(ADSWatch1EneggePipe)
            .HANDLER(OnStartWatch1EnergePipeEvent);
    }

private:
    void rewardEarned() override;
};

// Its reward fires its event (the doubling of the run score); the time scale stays.
class ADSMultiplyScore final : public RewardedPlacement {
    HG_BEHAVIOUR(ADSMultiplyScore);

    Event ADSWatchMultiplyScore;

    void OnStartWatchMultiplyScoreEvent() { showRequested(); }

    static void describe(Describe<Self>& d) {
        d.INHERITED_FIELD(RewardetUnitId)
            .INHERITED_FIELD(ButtonShowAd)
            .INHERITED_FIELD(textLoading)
            .INHERITED_FIELD(textFailed)
            .FIELD(ADSWatchMultiplyScore)
            .HANDLER(OnStartWatchMultiplyScoreEvent);
    }

private:
    void rewardEarned() override { FIRE(ADSWatchMultiplyScore); }
};

}  // namespace hg::game
