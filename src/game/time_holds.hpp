#pragma once
// Who holds the game's time still. The pause screen, the shop and the crystal panel
// each hold it while they are open, and say so here, never by reading each other's
// flags; the game's time runs again when the last of them lets go. So the shop closed
// over the pause screen (opened under it when the player left) leaves the run paused,
// and the crystal panel closed over the shop leaves the shop's stillness.
#include <cstdint>

namespace hg {
class Engine;
}

namespace hg::game {

enum class TimeHolder : std::uint8_t { Pause = 1, Shop = 2, CrystalPanel = 4 };

class TimeHolds {
public:
    // Holds the game's time at zero.
    static void hold(Engine& engine, TimeHolder holder);
    // Lets go; the game's time runs at its normal pace when nobody holds it any more.
    static void release(Engine& engine, TimeHolder holder);
    // Forgets a holder without touching the time: the holder's panel starts closed with
    // its scene, whatever the scene before left.
    static void forget(TimeHolder holder) { held_ &= static_cast<std::uint8_t>(~bit(holder)); }
    static bool heldBy(TimeHolder holder) { return (held_ & bit(holder)) != 0; }

private:
    static std::uint8_t bit(TimeHolder holder) { return static_cast<std::uint8_t>(holder); }
    static inline std::uint8_t held_ = 0;
};

}  // namespace hg::game
