/*
 * Files each figure under a unique name, finds it again as a pointer or null, and draws a ground
 * shadow that shrinks when lifted.
 */
#include "platform/drawing/figure.hpp"

#include <stdexcept>

namespace hg {

void Figures::add(const std::string& name, DrawFigure draw, FigureTraits traits) {
    // emplace() leaves the first entry in place when the name is taken.
    if (!figures_.emplace(name, Figure{draw, traits}).second) throw std::logic_error("the figure \"" + name + "\" is registered twice");
}

const Figure* Figures::find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
}

void drawShadow(Canvas& canvas, bool lifted) {
    const float k = lifted ? 0.7f : 1.0f;
    canvas.ellipse({0.0f, -0.46f}, {0.3f * k, 0.07f * k}, {0, 0, 0, 0.28f});
}

}  // namespace hg
