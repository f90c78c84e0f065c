#include "game/flow/damage_values.hpp"

#include "game/flow/stored_progress.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void DamageValue::onFirstFrame() {
    *live_ = key_.empty() ? fallback() : loadInt(engine().store(), key_, fallback());
}

}  // namespace hg::game
