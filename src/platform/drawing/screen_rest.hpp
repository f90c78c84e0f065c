#pragma once
// A screen where nothing moves is not drawn again. Each frame the backend asks whether
// the picture would differ from the last one presented: a digest of everything the
// renderer reads (the camera, every figure and UI rect with its looks, the fingers on
// buttons, the ad panel, and the clocks only where a look follows them) is compared
// with the last presented frame's. Equal, the frame is neither drawn nor presented, and
// the screen keeps showing what it shows; the engine's frame itself still runs, so
// timers, sounds and input keep their times, and the first change is drawn in the very
// frame it happens.
//
// The world's looks all follow game time: while any figure shows, game time is in the
// digest, so a run draws every frame and a paused one (time scale 0) rests. The UI's
// follow unscaled time only while an animation on it is still moving, or where a picture
// draws motion of its own (not a held one): otherwise a UI screen rests.
#include <cstdint>

#include "platform/drawing/figure.hpp"

namespace hg {

class Engine;

// The digest of what a frame of `engine` shows, with `extra` (the backend's own overlays)
// mixed in. `figures` tells which pictures move on their own.
std::uint64_t screenDigest(const Engine& engine, const Figures& figures, std::uint64_t extra = 0);

class ScreenRest {
public:
    explicit ScreenRest(const Figures& figures) : figures_(figures) {}
    // Whether this frame must be drawn and presented: the first, the first after wake(),
    // and any whose picture differs from the last presented. Counts both kinds.
    bool needsDrawing(const Engine& engine, std::uint64_t extra = 0);
    // What is on the screen was lost or moved (exposed, resized, a lost device): the next
    // frame is drawn whatever it shows.
    void wake() { valid_ = false; }
    std::uint64_t framesDrawn() const { return drawn_; }
    std::uint64_t framesRested() const { return rested_; }
    // Whether the device's screen is to be kept awake: while the picture moves (a run),
    // from half a second of frames drawn one after another; no longer once it has rested
    // a second (the title, a pause, game over). A pop or a notice is too short to wake it.
    bool keepAwake() const { return awake_; }
    static constexpr int kFramesToWake = 30;
    static constexpr int kFramesToSleep = 60;

private:
    const Figures& figures_;
    std::uint64_t last_ = 0;
    bool valid_ = false;
    std::uint64_t drawn_ = 0;
    std::uint64_t rested_ = 0;
    int streak_ = 0;  // frames drawn (> 0) or rested (< 0) one after another
    bool awake_ = false;
};

}  // namespace hg
