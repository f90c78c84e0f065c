#pragma once
// A sprite pulsing from red to white and back, on game time (it stands still when paused).
#include "platform/core/behaviour.hpp"
#include "platform/core/parts.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class Blink : public Behaviour {
    HG_BEHAVIOUR(Blink);
    SpritePart* spriteRenderer = nullptr;  // the sprite of this object, taken at the first frame

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void describe(Describe<Self>&) {}
};

}  // namespace hg::game
