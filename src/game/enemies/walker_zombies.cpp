#include "game/enemies/walker_zombies.hpp"

#include "game/flow/script_gaming_events.hpp"

namespace hg::game {
namespace {

const EnemyKind kFirstZombie{"SaveHealthFirstZombie", "StartTakeDamage", "StartMove", "StartDeath"};
const EnemyKind kArmoredThirdZombie{"SaveHealthArmoredThirdZombie", "AtackTrigger", "RunTrigger", "DeathTrigger"};

constexpr NamedCall kScoreFirstZombie{named::GameManagerScore, "ScoreInGame", "OnDeathFirstZombieEvent"};
constexpr NamedCall kTopUpFirstZombies{named::Spawner, "SpawnFirstZombie", "SpawnZombieIffew"};
constexpr NamedCall kScoreArmoredThirdZombie{named::GameManagerScore, "ScoreInGame", "OnDeathArmoredThirdZombieEvent"};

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
        .HANDLER(SpawnAdditionalZombie)
        .calls(kScoreFirstZombie)
        .calls(kTopUpFirstZombies);
}

void FirstZombie::DeathFirstZombieEvent() {
    call(kScoreFirstZombie);
    call(kKillCount);
}

void FirstZombie::SpawnAdditionalZombie() {
    // While a boss event holds the spawners back, the dead are not replaced.
    if (!ScriptGamingEvents::boolSpawnFirstZombieAditional) call(kTopUpFirstZombies);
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
        .HANDLER(DeathArmoredThirdZombieEvent)
        .calls(kScoreArmoredThirdZombie);
}

void ArmoredThirdZombie::DeathArmoredThirdZombieEvent() {
    call(kScoreArmoredThirdZombie);
    call(kKillCount);
}

}  // namespace hg::game
