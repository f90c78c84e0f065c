#pragma once
// The camera shake every boss starts when it enters, on "Main Camera".
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class TestShakeCamera : public Behaviour {
    HG_BEHAVIOUR(TestShakeCamera);
    std::string StartShakeCamera;  // the shake animation of this object

    void ActiveButtonShakeCamera();

    static void describe(Describe<Self>& d) { d.FIELD(StartShakeCamera).HANDLER(ActiveButtonShakeCamera); }
};

}  // namespace hg::game
