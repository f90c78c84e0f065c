#pragma once
// What the engine needs from a backend: an audio output, the screen's size, a
// way to draw the scene and to tell the player something once.
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/base/math.hpp"

namespace hg {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    virtual AudioOut& audio() = 0;
    virtual Vec2 screenSize() const = 0;  // pixels
    virtual void render(const Engine&) {}
    virtual void notice(const std::string& message) = 0;
    // The screen's insets kept clear of UI (notch, status bar, home indicator), in pixels,
    // when the device tells them; false leaves the engine to judge from the screen's shape.
    virtual bool safeInsets(float& /*top*/, float& /*bottom*/) const { return false; }
};

}  // namespace hg
