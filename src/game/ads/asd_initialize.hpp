#pragma once
// Starts the advertising service as the scene is created, before any placement's
// first frame; nothing waits for it to finish.
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ASDInitialize final : public Behaviour {
    HG_BEHAVIOUR(ASDInitialize);

    void onCreate() override;

    static void describe(Describe<Self>&) {}
};

}  // namespace hg::game
