#include "game/enemies/walker_zombies.hpp"

#include "game/flow/script_gaming_events.hpp"

namespace hg::game {
namespace {

constexpr NamedCall kTopUpFirstZombies{named::Spawner, "SpawnFirstZombie", "SpawnZombieIffew"};

}  // namespace

void FirstZombie::describe(Describe<FirstZombie>& d) {
    describeRow(d, kRow);
    d.HANDLER(SpawnAdditionalZombie).calls(kTopUpFirstZombies);
}

void FirstZombie::SpawnAdditionalZombie() {
    // While a boss event holds the spawners back, the dead are not replaced.
    if (!ScriptGamingEvents::boolSpawnFirstZombieAditional) call(kTopUpFirstZombies);
}

}  // namespace hg::game
