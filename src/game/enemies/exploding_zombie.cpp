#include "game/enemies/exploding_zombie.hpp"

#include "platform/object.hpp"

namespace hg::game {
namespace {

// Its barrier timer fields exist but it never stands at the barrier: it explodes there.
const EnemyKind kBombFivsZombie{.healthKey = "SaveHealthBombFivsZombie",
                                .attackTrigger = nullptr,
                                .walkTrigger = nullptr,
                                .deathTrigger = "DeathTrigger",
                                .barrierBites = false,
                                .splitDeath = true};

constexpr NamedCall kBlastSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "APExplosionBombSombie"};
// The blast is felt: the view shakes as it does when a boss enters.
constexpr NamedCall kShakeCamera{named::MainCamera, "TestShakeCamera", "ActiveButtonShakeCamera"};
constexpr NamedCall kScoreBombFivsZombie{named::GameManagerScore, "ScoreInGame", "OnDeathBombFivsZombieEvent"};

}  // namespace

BombFivsZombie::BombFivsZombie() : EnemyProtocol(kBombFivsZombie) {}

void BombFivsZombie::describe(Describe<BombFivsZombie>& d) {
    d.INHERITED_FIELD(speed)
        .FIELD(defoltHealthBombFivsZombie)
        .FIELD(healthBombFivsZombie0)
        .FIELD(healthBombFivsZombie1)
        .FIELD(healthBombFivsZombie2)
        .FIELD(healthBombFivsZombie3)
        .FIELD(healthBombFivsZombie4);
    describeTimers(d, true);
    describeDeathTime(d);
    d.FIELD(timeBlowUp);
    describeBody(d);
    d.FIELD(BombFivsZombieAnimator)
        .HANDLER(OnChangeHealthBombFivsZombie_1_)
        .HANDLER(OnChangeHealthBombFivsZombie_2_)
        .HANDLER(OnChangeHealthBombFivsZombie_3_)
        .HANDLER(OnChangeHealthBombFivsZombie_4_)
        .HANDLER(DestroyObject)
        .HANDLER(DeathBombFivsZombieEvent)
        .HANDLER(BlowUpZombie)
        .calls(kBlastSound)
        .calls(kShakeCamera)
        .calls(kScoreBombFivsZombie);
}

void BombFivsZombie::meetDefence(const Contact&) { BlowUpZombie(); }

void BombFivsZombie::BlowUpZombie() {
    boolStopMove = true;
    object().setColliderTrigger(true);
    start(waitBlowUp());
}

Routine BombFivsZombie::waitBlowUp() {
    animate("ExplosionTrigger");
    call(kBlastSound);
    call(kShakeCamera);
    co_await wait(timeBlowUp);
    // Killed during the blast, its death routine may have ended first and reported.
    if (!object().removing()) object().remove();
}

void BombFivsZombie::DeathBombFivsZombieEvent() {
    call(kScoreBombFivsZombie);
    call(kKillCount);
}

}  // namespace hg::game
