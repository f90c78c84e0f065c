/*
 * Writes the weapon's damage through its row; empty keys bypass loadInt, which throws for keys
 * outside kStoredKeys.
 */
#include "game/progress/damage_values.hpp"

#include <string_view>

#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void DamageValue::onFirstFrame() {
    const std::string_view key = row_->key;
    *row_->live = key.empty() ? defaultDamage : loadInt(engine().store(), key, defaultDamage);
}

}  // namespace hg::game
