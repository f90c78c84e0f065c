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

void RewardedPlacement::onFirstFrame() {
    if (const GameObject* b = scene().get(ButtonShowAd); b && b->ui) label_ = b->ui->text.value_or("");
    hearFrames(false);
}

void RewardedPlacement::showRequested() {
    if (rewardedAd.isLoaded()) {
        stopWaiting(label_);
        rewardedAd.show();
        return;
    }
    // One still loading goes on: a fresh request each tap would start the wait again.
    if (!rewardedAd.isLoading()) requestFresh();
    waiting_ = true;
    label(textLoading);
    hearFrames(true);
}

void RewardedPlacement::onFrame(float) {
    if (!waiting_) return;
    const GameObject* b = scene().get(ButtonShowAd);
    if (b && !b->activeInHierarchy()) {
        stopWaiting(label_);  // the player went back to play: no ad lands on the run
    } else if (rewardedAd.isLoaded()) {
        stopWaiting(label_);
        rewardedAd.show();
    } else if (!rewardedAd.isLoading()) {
        stopWaiting(textFailed);
    }
}

void RewardedPlacement::label(const std::string& text) {
    if (GameObject* b = scene().get(ButtonShowAd); b && b->ui && !text.empty()) b->ui->text = text;
}

void RewardedPlacement::stopWaiting(const std::string& text) {
    waiting_ = false;
    label(text);
    hearFrames(false);
}

void ADS1EnergePipe::rewardEarned() {
    FIRE(ADSWatch1EneggePipe);
    engine().setTimeScale(0.0f);
}

}  // namespace hg::game
