/*
 * Starts the engine's ad service with a callback that does nothing.
 */
#include "game/ads/asd_initialize.hpp"

#include "platform/engine.hpp"

namespace hg::game {

void ASDInitialize::onCreate() {
    engine().ads().initialize([] {});
}

}  // namespace hg::game
