#pragma once
// The banner that announces a boss event: the event's title across the field for a
// few seconds of game time, popping in as the boss's roar and the camera's shake
// begin. Scene data binds its four handlers beside the director's to the kill
// counter's event starts; nothing of the events' rules depends on it.
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class BossEventBanner final : public Behaviour {
    HG_BEHAVIOUR(BossEventBanner);
    ObjectRef Banner;                 // a UI text, hidden until an event starts
    std::vector<std::string> Titles;  // events 1 to 4; an event without one shows nothing
    float timeShowBanner = 0.0f;      // seconds of game time it stays up

    template <int Event>
    void ShowEvent() {
        show(Event);
    }

    static void describe(Describe<BossEventBanner>& d);

private:
    void show(int event);
    // Hides the banner unless a later event has put it up again since.
    Routine hideAfter(int shown);
    int shown_ = 0;
};

}  // namespace hg::game
