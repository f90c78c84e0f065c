#pragma once
// The bot's one thumb. It steers the gun held down on the field, and to tap a
// button it lifts off the field, travels to the button at a bounded speed after a
// reaction time, lands somewhere about the button's middle and lifts again: the
// engine's own hit test decides what the tap pressed, as for a player. While the
// thumb is away the gun neither follows the target nor fires, so every tap costs
// aim; a touch on a button steers the gun towards it, as a player's does.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/engine.hpp"

namespace hg::playtest {

// How a hand moves, in pixels of the 720 × 1280 reference screen (scaled to the
// screen played on) and seconds.
struct Hand {
    double reaction = 0.0;     // from deciding on a tap to the thumb leaving the field
    float dragSpeed = 6000.0f;  // at most this fast while sliding along the field to steer
    float reachSpeed = 6000.0f;  // at most this fast while lifted, to a button and back
    float tapSpread = 0.0f;    // standard deviation of where a tap lands around a button's middle
    double hesitation = 0.0;   // chance that a tap waits a second reaction before the thumb moves
    double tapHold = 1.0 / 60.0;  // how long a tap stays down
};

class Thumb {
public:
    Thumb(const Hand& hand, std::mt19937_64& random) : hand_(hand), random_(random) {}

    // Where the steering thumb wants to be along the field's finger row, in screen x;
    // nothing: off the screen (the player looks away).
    void steer(std::optional<float> x) { steerX_ = x; }
    // Starts a tap on the named button; false while another tap is under way.
    bool tap(const std::string& button);
    // No tap under way: the thumb steers (or is on its way back to the field).
    bool free() const { return phase_ == Phase::Steering || phase_ == Phase::Returning; }
    // The last tap's outcome, once the thumb is free again: whether the finger went
    // down and up over the button it meant.
    bool lastTapHit() const { return lastHit_; }
    // Before each frame of `dt` seconds: moves the thumb, puts it down, lifts it.
    void frame(Engine& engine, double dt);
    // Off the screen at once (the run is over); it comes back to the field when next steered.
    void release(Engine& engine);

    int taps() const { return taps_; }
    int missed() const { return missed_; }

private:
    enum class Phase : std::int8_t { Steering, Returning, Reacting, Reaching, Pressing, Lifted };
    Vec2 fieldPoint(const Engine& engine) const;
    float scale(const Engine& engine) const { return engine.screenSize().y / Engine::kReference.y; }
    // Moves the thumb towards `to` by at most `speed` reference pixels a second; true on arrival.
    bool travel(const Engine& engine, Vec2 to, float speed, double dt);
    // Slides the thumb held down along the field towards where it steers.
    void drag(Engine& engine, double dt);
    void down(Engine& engine, Vec2 at);
    void up(Engine& engine);

    Hand hand_;
    std::mt19937_64& random_;
    Phase phase_ = Phase::Returning;
    std::optional<float> steerX_;
    std::optional<Vec2> at_;  // where the thumb is; nothing until it first comes to the screen
    bool down_ = false;
    std::string button_;
    Vec2 landing_;            // offset from the button's middle, drawn once per tap
    double wait_ = 0.0;
    bool lastHit_ = false;
    Handle pressed_;  // what the hit test found under the tap as it went down
    int taps_ = 0;
    int missed_ = 0;
};

}  // namespace hg::playtest
