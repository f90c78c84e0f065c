#include "game/presentation/blink.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"

namespace hg::game {
namespace {
constexpr double kPulseRate = 3.0;  // radians per second: one red-white-red pulse in pi / 3 s
}

void Blink::onFirstFrame() {
    if (object().sprite) spriteRenderer = &*object().sprite;
}

void Blink::onFrame(float) {
    if (!spriteRenderer) return;
    const auto t = static_cast<float>(std::abs(std::sin(kPulseRate * engine().gameTime())));
    spriteRenderer->color = Color{1.0f, t, t, 1.0f};
}

}  // namespace hg::game
