#include "game/enemies/jumping_zombie.hpp"

#include "platform/object.hpp"

namespace hg::game {
namespace {

// Its barrier and home animations are told apart in its own contact handling.
const EnemyKind kFastSecondZombie{.healthKey = "SaveHealthFastSecondZombie",
                                  .attackTrigger = nullptr,
                                  .walkTrigger = nullptr,
                                  .deathTrigger = "StartDeathTrigger",
                                  .barrierBites = false};

constexpr NamedCall kScoreFastSecondZombie{named::GameManagerScore, "ScoreInGame", "OnDeathFastSecondZombieEvent"};

}  // namespace

FastSecondZombie::FastSecondZombie() : EnemyProtocol(kFastSecondZombie) {}

void FastSecondZombie::describe(Describe<FastSecondZombie>& d) {
    d.INHERITED_FIELD(speed)
        .FIELD(defolthealthFastSecondZombie)
        .FIELD(healthFastSecondZombie0)
        .FIELD(healthFastSecondZombie1)
        .FIELD(healthFastSecondZombie2)
        .FIELD(healthFastSecondZombie3)
        .FIELD(healthFastSecondZombie4);
    describeTimers(d, false);
    describeDeathTime(d);
    describeBody(d);
    d.FIELD(FastZombieAnimator)
        .HANDLER(OnChangeHealthFastSecondZombie_1_)
        .HANDLER(OnChangeHealthFastSecondZombie_2_)
        .HANDLER(OnChangeHealthFastSecondZombie_3_)
        .HANDLER(OnChangeHealthFastSecondZombie_4_)
        .HANDLER(DestroyObject)
        .HANDLER(DeathFastSecondZombieEvent)
        .calls(kScoreFastSecondZombie);
}

void FastSecondZombie::meetDefence(const Contact& c) {
    if (c.otherTag == tags::Barrier) {
        object().setColliderTrigger(true);
        start(waitJumptime());
    }
    if (c.otherTag == tags::Home) {
        object().setColliderTrigger(false);
        animate("StartAtackTrigger");
    }
}

void FastSecondZombie::leaveDefence(const Contact& c) {
    if (c.otherTag == tags::Home) animate("StartRunTrigger");
}

void FastSecondZombie::onTriggerBegin(const Contact& c) {
    EnemyProtocol::onTriggerBegin(c);
    // The overlap that follows the turn to a trigger: the zombie is in the air.
    if (c.otherTag == tags::Barrier) animate("StartJumpTrigger");
}

Routine FastSecondZombie::waitJumptime() {
    co_await wait(kJumpTime);
    // Solid again even when killed in the air; still over the barrier, it meets it anew and jumps again.
    object().setColliderTrigger(false);
    animate("StartRunTrigger");
}

void FastSecondZombie::DeathFastSecondZombieEvent() {
    call(kScoreFastSecondZombie);
    call(kKillCount);
}

}  // namespace hg::game
