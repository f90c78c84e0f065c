/*
 * Turns a browser's acceleration reading into gravity's pull in g on the screen's axes, by one
 * signed scale and then a quarter-turn swap of x and y.
 */
#include "platform/input/device_motion.hpp"

#include <cmath>

namespace hg {

std::optional<Vec3> tiltFromMotion(Vec3 reading, MotionConvention convention, int screenAngle) {
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) return std::nullopt;
    constexpr float kStandardGravity = 9.80665f;
    const float toPull = (convention == MotionConvention::Push ? -1.0f : 1.0f) / kStandardGravity;
    const Vec3 d = reading * toPull;
    // Screens turn in quarter turns; the nearest one keeps the axes exact.
    const int quarter = static_cast<int>(std::floor((screenAngle + 45) / 90.0)) & 3;
    // -90 gives floor(-0.5) = -1, which & 3 turns into 3, just as 270 does.
    switch (quarter) {
        case 1: return Vec3{-d.y, d.x, d.z};
        case 2: return Vec3{-d.x, -d.y, d.z};
        case 3: return Vec3{d.y, -d.x, d.z};
        default: return d;
    }
}

}  // namespace hg
