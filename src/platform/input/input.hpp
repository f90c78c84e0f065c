#pragma once
// Touch and tilt as the game reads them. Touch positions are screen pixels, origin top left.
#include <cstdint>
#include <vector>

#include "platform/base/math.hpp"

namespace hg {

// Tells the fingers apart while they are down; the mouse is one finger of its own.
using FingerId = std::int64_t;

struct Touch {
    FingerId finger = 0;
    Vec2 position;
    // A full-screen panel is shown under the finger: the touch is the panel's, not the
    // field's. Set by the engine at the start of each frame, after its clicks.
    bool onPanel = false;
};

struct Input {
    std::vector<Touch> touches;  // fingers down now, oldest first
    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // in g, device lying flat face up

    int touchCount() const { return static_cast<int>(touches.size()); }
};

}  // namespace hg
