#pragma once
// The two rewarded placements, alike but for what the reward does. A show request
// shows the current ad when it is loaded; when it failed or was used up, a fresh
// one is requested in its place. Asking to show one that is not loaded does
// nothing (the service ignores it): the player taps again once it is there. The
// reward comes once per ad, when the player has watched it to the end.
#include <string>

#include "game/family.hpp"
#include "platform/services/ads.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class RewardedPlacement : public Behaviour {
public:
    std::string RewardetUnitId;

    void onCreate() override { requestFresh(); }

protected:
    void showRequested();
    virtual void rewardEarned() = 0;

private:
    void requestFresh();
    Ad rewardedAd;
};

// Its reward fires its event and leaves the game paused (time scale 0), as the
// panel it is watched from holds the game still.
class ADS1EnergePipe final : public RewardedPlacement {
    HG_BEHAVIOUR(ADS1EnergePipe);

    Event ADSWatch1EneggePipe;

    void OnStartWatch1EnergePipeEvent() { showRequested(); }

    static void describe(Describe<Self>& d) {
        d.INHERITED_FIELD(RewardetUnitId).FIELD(ADSWatch1EneggePipe).HANDLER(OnStartWatch1EnergePipeEvent);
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
        d.INHERITED_FIELD(RewardetUnitId).FIELD(ADSWatchMultiplyScore).HANDLER(OnStartWatchMultiplyScoreEvent);
    }

private:
    void rewardEarned() override { FIRE(ADSWatchMultiplyScore); }
};

}  // namespace hg::game
