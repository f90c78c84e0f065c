#include "game/enemies/jumping_zombie.hpp"

#include "platform/core/object.hpp"

namespace hg::game {
void FastSecondZombie::meetDefence(const Contact& c) {
    if (c.otherTag == tags::Barrier) {
        object().setColliderTrigger(true);
        start(waitJumptime());
    }
    if (c.otherTag == tags::Home) {
        object().setColliderTrigger(false);
        animate(triggers::StartAtackTrigger);
    }
}

void FastSecondZombie::leaveDefence(const Contact& c) {
    if (c.otherTag == tags::Home) animate(triggers::StartRunTrigger);
}

void FastSecondZombie::onTriggerBegin(const Contact& c) {
    EnemyProtocol::onTriggerBegin(c);
    // The overlap that follows the turn to a trigger: the zombie is in the air.
    if (c.otherTag == tags::Barrier) animate(triggers::StartJumpTrigger);
}

Routine FastSecondZombie::waitJumptime() {
    co_await wait(kJumpTime);
    // Solid again even when killed in the air; still over the barrier, it meets it anew and jumps again.
    object().setColliderTrigger(false);
    animate(triggers::StartRunTrigger);
}

}  // namespace hg::game
