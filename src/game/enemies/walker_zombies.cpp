#include "game/enemies/walker_zombies.hpp"

#include "game/flow/script_gaming_events.hpp"
#include "game/named_call.hpp"

namespace hg::game {
namespace {

const EnemyKind kFirstZombie{"SaveHealthFirstZombie", "StartTakeDamage", "StartMove", "StartDeath"};
const EnemyKind kArmoredThirdZombie{"SaveHealthArmoredThirdZombie", "AtackTrigger", "RunTrigger", "DeathTrigger"};

}  // namespace

FirstZombie::FirstZombie() : EnemyProtocol(kFirstZombie) {}

void FirstZombie::describe(Describe<FirstZombie>& d) {
    d.INHERITED_FIELD(speed)
        .FIELD(defolthealthFirstZpmbie)
        .FIELD(healthFirstZpmbie0)
        .FIELD(healthFirstZpmbie1)
        .FIELD(healthFirstZpmbie2)
        .FIELD(healthFirstZpmbie3)
        .FIELD(healthFirstZpmbie4);
    describeShared(d);
    d.FIELD(FirstZombieAnimator)
        .HANDLER(OnChangeHealthFirstZombie_1_)
        .HANDLER(OnChangeHealthFirstZombie_2_)
        .HANDLER(OnChangeHealthFirstZombie_3_)
        .HANDLER(OnChangeHealthFirstZombie_4_)
        .HANDLER(DestroyObject)
        .HANDLER(DeathFirstZombieEvent)
        .HANDLER(SpawnAdditionalZombie);
}

void FirstZombie::DeathFirstZombieEvent() {
    callNamed(scene(), "GameManagerScore", "ScoreInGame", "OnDeathFirstZombieEvent");
    callNamed(scene(), "GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
}

void FirstZombie::SpawnAdditionalZombie() {
    // While a boss event holds the spawners back, the dead are not replaced.
    if (!ScriptGamingEvents::boolSpawnFirstZombieAditional) callNamed(scene(), "Spawner", "SpawnFirstZombie", "SpawnZombieIffew");
}

ArmoredThirdZombie::ArmoredThirdZombie() : EnemyProtocol(kArmoredThirdZombie) {}

void ArmoredThirdZombie::describe(Describe<ArmoredThirdZombie>& d) {
    d.INHERITED_FIELD(speed)
        .FIELD(defolthealthArmoredThirdZombie)
        .FIELD(healthArmoredThirdZombie0)
        .FIELD(healthArmoredThirdZombie1)
        .FIELD(healthArmoredThirdZombie2)
        .FIELD(healthArmoredThirdZombie3)
        .FIELD(healthArmoredThirdZombie4);
    describeShared(d);
    d.FIELD(ArmoredZombieAnimator)
        .HANDLER(OnChangeHealthArmoredThirdZombie_1_)
        .HANDLER(OnChangeHealthArmoredThirdZombie_2_)
        .HANDLER(OnChangeHealthArmoredThirdZombie_3_)
        .HANDLER(OnChangeHealthArmoredThirdZombie_4_)
        .HANDLER(DestroyObject)
        .HANDLER(DeathArmoredThirdZombieEvent);
}

void ArmoredThirdZombie::DeathArmoredThirdZombieEvent() {
    callNamed(scene(), "GameManagerScore", "ScoreInGame", "OnDeathArmoredThirdZombieEvent");
    callNamed(scene(), "GameManagerProgresGame", "ProgresGame", "OnDeathEnemyEvent");
}

}  // namespace hg::game
