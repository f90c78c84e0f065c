#pragma once
// A reward for coming back: the first visit of the title on a new local day pays
// crystals, more for each day in a row (a missed day starts the streak again). The
// day is the device's; a clock set back to a day already paid pays nothing.
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class DailyReward final : public Behaviour {
    HG_BEHAVIOUR(DailyReward);
    ObjectRef Text;            // says what today's visit paid (hidden when nothing)
    std::vector<int> rewards;  // crystals for day 1, 2, ... of a streak; past the end, the last

    void onFirstFrame() override;
    static void describe(Describe<Self>& d) { d.FIELD(Text).FIELD(rewards); }
};

}  // namespace hg::game
