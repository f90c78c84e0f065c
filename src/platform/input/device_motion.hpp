#pragma once
// A browser's motion reading as the game's tilt: gravity's pull in g, on the axes of
// the screen as the player sees it (x right, y up, z out of the glass), so a phone
// lying face up reads (0, 0, -1) whichever browser it runs.
#include <optional>

#include "platform/base/math.hpp"

namespace hg {

// What a browser's accelerationIncludingGravity reports. The web's documented
// convention, which Android's browsers follow, is the push that holds the device up
// (face up reads +9.81 on z). WebKit on iOS hands on Core Motion's reading scaled to
// m/s², which is gravity's own pull (face up reads -9.81): every axis the other way.
enum class MotionConvention { Push, Pull };

// `reading` is accelerationIncludingGravity in m/s² on the device's own axes;
// `screenAngle` how far the page is turned from the device's natural orientation, in
// degrees counter-clockwise (screen.orientation.angle; -90 as iOS's window.orientation
// says it is the same as 270). Nothing when a component is missing (not a number).
std::optional<Vec3> tiltFromMotion(Vec3 reading, MotionConvention convention, int screenAngle);

}  // namespace hg
