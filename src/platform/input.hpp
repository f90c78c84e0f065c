#pragma once
// Touch and tilt as the game reads them. Touch positions are screen pixels, origin top left.
#include <vector>

#include "platform/math.hpp"

namespace hg {

struct Input {
    std::vector<Vec2> touches;        // fingers down now; the first is the one that steers
    Vec3 acceleration{0.0f, 0.0f, -1.0f};  // in g, device lying flat face up

    int touchCount() const { return static_cast<int>(touches.size()); }
};

}  // namespace hg
