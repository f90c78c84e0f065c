#include "game/enemies/exploding_zombie.hpp"

#include "platform/object.hpp"

namespace hg::game {
namespace {

constexpr NamedCall kBlastSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "APExplosionBombSombie"};
// The blast is felt: the view shakes as it does when a boss enters.
constexpr NamedCall kShakeCamera{named::MainCamera, "TestShakeCamera", "ActiveButtonShakeCamera"};

}  // namespace

void BombFivsZombie::describe(Describe<BombFivsZombie>& d) {
    describeRow(d, kRow, Nothing{}, [](Describe<BombFivsZombie>& own) { own.FIELD(timeBlowUp); });
    d.HANDLER(BlowUpZombie).calls(kBlastSound).calls(kShakeCamera);
}

void BombFivsZombie::meetDefence(const Contact&) { BlowUpZombie(); }

void BombFivsZombie::BlowUpZombie() {
    boolStopMove = true;
    object().setColliderTrigger(true);
    start(waitBlowUp());
}

Routine BombFivsZombie::waitBlowUp() {
    animate(triggers::ExplosionTrigger);
    call(kBlastSound);
    call(kShakeCamera);
    co_await wait(timeBlowUp);
    // Killed during the blast, its death routine may have ended first and reported.
    if (!object().removing()) object().remove();
}

}  // namespace hg::game
