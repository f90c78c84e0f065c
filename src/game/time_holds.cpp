/*
 * Sets the engine's time scale from a set of bits, one for each holder.
 */
#include "game/time_holds.hpp"

#include "platform/engine.hpp"

namespace hg::game {

void TimeHolds::hold(Engine& engine, TimeHolder holder) {
    held_ |= bit(holder);
    engine.setTimeScale(0.0f);
}

void TimeHolds::release(Engine& engine, TimeHolder holder) {
    forget(holder);
    // Pause and Shop together give 3; releasing Shop leaves 1, so time stays stopped.
    if (held_ == 0) engine.setTimeScale(1.0f);
}

}  // namespace hg::game
