/*
 * Settles the daily visit once, on the first frame: it compares the device's local day number with
 * the last paid day in the store, then writes back the crystal balance, day and streak. The text
 * is hidden first and shown again only after a payment.
 */
#include "game/player/daily_reward.hpp"

#include <algorithm>
#include <string>

#include "game/progress/stored_progress.hpp"
#include "platform/base/device_clock.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void DailyReward::onFirstFrame() {
    Store& store = engine().store();
    GameObject* text = scene().get(Text);
    if (text) text->setActive(false);
    const int today = DeviceClock::localDay();
    // The very first visit: the first start's crystal grant is the welcome, and the
    // streak begins today.
    if (!store.hasKey("FirstStartGame") || !store.hasKey("DailyRewardDay")) {
        storeInt(store, "DailyRewardDay", today);
        storeInt(store, "DailyStreak", 1);
        return;
    }
    const int last = loadInt(store, "DailyRewardDay", today);
    if (today <= last || rewards.empty()) return;
    const int streak = today == last + 1 ? loadInt(store, "DailyStreak", 0) + 1 : 1;
    // With rewards {1, 2, 4}, a streak of 2 reads index 1 and pays 2; a streak of 5 is capped to 3
    // and pays 4. The empty check above must come first.
    const int paid = rewards[static_cast<std::size_t>(std::min<int>(streak, static_cast<int>(rewards.size())) - 1)];
    storeInt(store, kCristalKey, loadInt(store, kCristalKey, 0) + paid);
    storeInt(store, "DailyRewardDay", today);
    storeInt(store, "DailyStreak", streak);
    if (text && text->ui) {
        text->ui->text = (streak > 1 ? "Day " + std::to_string(streak) + " in a row: +" : "Welcome back: +") +
                         std::to_string(paid) + (paid == 1 ? " crystal" : " crystals");
        text->setActive(true);
    }
}

}  // namespace hg::game
