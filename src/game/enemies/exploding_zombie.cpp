#include "game/enemies/exploding_zombie.hpp"

namespace hg::game {
namespace {

constexpr NamedCall kBlastSound{named::APeffectDamageZombie, "PlayEffectDamageZombie", "APExplosionBombSombie"};
// The blast is felt: the view shakes as it does when a boss enters.
constexpr NamedCall kShakeCamera{named::MainCamera, "TestShakeCamera", "ActiveButtonShakeCamera"};

}  // namespace

void BombFivsZombie::describe(Describe<BombFivsZombie>& d) {
    describeRow(d, kRow, Nothing{}, [](Describe<BombFivsZombie>& own) { own.INHERITED_FIELD(timeBlowUp); });
    d.HANDLER(BlowUpZombie).calls(kBlastSound).calls(kShakeCamera);
}

void BombFivsZombie::blast() {
    call(kBlastSound);
    call(kShakeCamera);
}

}  // namespace hg::game
