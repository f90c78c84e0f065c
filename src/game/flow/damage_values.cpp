/*
 * Loads a weapon's stored damage, or its scene default, into the class-wide int its row points to.
 */
#include "game/flow/damage_values.hpp"

#include <string_view>

#include "game/flow/stored_progress.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void DamageValue::onFirstFrame() {
    const std::string_view key = row_->key;
    *row_->live = key.empty() ? defaultDamage : loadInt(engine().store(), key, defaultDamage);
}

}  // namespace hg::game
