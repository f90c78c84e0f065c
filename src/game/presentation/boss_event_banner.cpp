/*
 * Puts an event's title on the banner, plays its entrance and starts a timed routine that hides it
 * again.
 */
#include "game/presentation/boss_event_banner.hpp"

#include "game/scene_names.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

void BossEventBanner::describe(Describe<BossEventBanner>& d) {
    d.FIELD(Banner)
        .FIELD(Titles)
        .FIELD(timeShowBanner)
        .handler("ShowEvent1", &Self::ShowEvent<1>)
        .handler("ShowEvent2", &Self::ShowEvent<2>)
        .handler("ShowEvent3", &Self::ShowEvent<3>)
        .handler("ShowEvent4", &Self::ShowEvent<4>);
}

void BossEventBanner::show(int event) {
    GameObject* banner = scene().get(Banner);
    // Event 0 wraps to a huge index, so the one bounds check rejects it too.
    const auto index = static_cast<std::size_t>(event - 1);
    if (!banner || !banner->ui || index >= Titles.size()) return;
    banner->ui->text = Titles[index];
    banner->setActive(true);
    banner->playAnimation(triggers::BannerIn);
    start(hideAfter(++shown_));
}

Routine BossEventBanner::hideAfter(int shown) {
    co_await wait(timeShowBanner);
    // If event 2 starts during event 1's wait, shown_ is 2 and the first routine leaves the banner
    // up.
    if (shown != shown_) co_return;
    if (GameObject* banner = scene().get(Banner)) banner->setActive(false);
}

}  // namespace hg::game
