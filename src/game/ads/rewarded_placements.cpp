#include "game/ads/rewarded_placements.hpp"

#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void RewardedPlacement::requestFresh() {
    rewardedAd = Ad(engine().ads(), AdKind::Rewarded, RewardetUnitId);
    rewardedAd.request();
    // The reward comes at a frame boundary: the placement is found again by its object's handle.
    rewardedAd.onReward([&scene = scene(), owner = object().handle(), cls = &classInfo()] {
        if (GameObject* o = scene.get(owner))
            if (Behaviour* b = o->behaviour(cls->name)) static_cast<RewardedPlacement*>(b)->rewardEarned();
    });
}

void RewardedPlacement::showRequested() {
    // One still loading goes on: a fresh request each tap would start the wait again.
    if (!rewardedAd.isLoaded() && !rewardedAd.isLoading()) requestFresh();
    rewardedAd.show();
}

void ADS1EnergePipe::rewardEarned() {
    FIRE(ADSWatch1EneggePipe);
    engine().setTimeScale(0.0f);
}

}  // namespace hg::game
