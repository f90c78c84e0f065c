#include "game/flow/script_gaming_events.hpp"

#include "game/flow/progres_game.hpp"
#include "game/spawning/timed_spawners.hpp"
#include "platform/object.hpp"
#include "platform/scene.hpp"

namespace hg::game {
namespace {

constexpr const char* kSpawnFirstZombie = SpawnFirstZombie::kClassName;
constexpr const char* kSpawnFastSecondZombie = SpawnFastSecondZombie::kClassName;
constexpr const char* kSpawnArmoredThirdZombie = SpawnArmoredThirdZombie::kClassName;
constexpr const char* kSpawnShotFourthZombie = SpawnShotFourthZombie::kClassName;
constexpr const char* kSpawnBombFivsZombie = SpawnBombFivsZombie::kClassName;
constexpr const char* kSpawnBossFirst = SpawnBossFirst::kClassName;
constexpr const char* kSpawnBossSecond = SpawnBossSecond::kClassName;
constexpr const char* kSpawnBossThird = SpawnBossThird::kClassName;
constexpr const char* kSpawnBombBossFourth = SpawnBombBossFourth::kClassName;

}  // namespace

void ScriptGamingEvents::describe(Describe<ScriptGamingEvents>& d) {
    d.FIELD(GameObjectSpawner)
        .FIELD(GameObjectSpawnerEvents)
        .FIELD(GameManagerSpawnerEvents)
        .FIELD(boolSpawnFirstZombieAditional)
        .FIELD(_1_EventSpawnBossFirst)
        .FIELD(_2_EventSpawnFormationBossSecond)
        .FIELD(_3_EventSpawnBossTird)
        .FIELD(_4_EventSpawnBombBossFour)
        .FIELD(after_1_Event)
        .FIELD(after_2_Event)
        .FIELD(after_2_1_Event)
        .FIELD(after_3_Event)
        .FIELD(after_3_1_Event)
        .FIELD(after_4_Event)
        .FIELD(after_4_1_Event)
        .FIELD(boolStartEventFirstBoss)
        .FIELD(boolDeathBossFirst)
        .FIELD(boolStartEventSecondBoss)
        .FIELD(boolDeathBossSecond)
        .FIELD(boolStartEventThirdBoss)
        .FIELD(boolDeathBossThird)
        .FIELD(boolStartEventFouthBoss)
        .FIELD(boolDeathBombBossFour)
        .FIELD(minusScoreBossFirst)
        .FIELD(minusScoreBossFirstStatic)
        .FIELD(minusScoreBossSecond)
        .FIELD(minusScoreBossSecondStatic)
        .FIELD(minusScoreBossThird)
        .FIELD(minusScoreBossThirdStatic)
        .FIELD(minusScoreBombBossFour)
        .FIELD(minusScoreBombBossFourStatic)
        .FIELD(_1_EventSpawnBossFirstStatic)
        .FIELD(_2_EventSpawnFormationBossSecondStatic)
        .FIELD(_3_EventSpawnBossTirdStatic)
        .FIELD(_4_EventSpawnBombBossFourStatic)
        .HANDLER(OnStart_1_Evenr)
        .HANDLER(OnStart_2_Event)
        .HANDLER(OnStart_3_Event)
        .HANDLER(OnStart_4_Event);
}

void ScriptGamingEvents::onCreate() {
    boolSpawnFirstZombieAditional = false;
    _1_EventSpawnBossFirstStatic = _1_EventSpawnBossFirst;
    _2_EventSpawnFormationBossSecondStatic = _2_EventSpawnFormationBossSecond;
    _3_EventSpawnBossTirdStatic = _3_EventSpawnBossTird;
    _4_EventSpawnBombBossFourStatic = _4_EventSpawnBombBossFour;
    boolDeathBossFirst = true;
    boolDeathBossSecond = true;
    boolDeathBossThird = true;
    boolDeathBombBossFour = true;
    minusScoreBossFirstStatic = minusScoreBossFirst;
    minusScoreBossSecondStatic = minusScoreBossSecond;
    minusScoreBossThirdStatic = minusScoreBossThird;
    minusScoreBombBossFourStatic = minusScoreBombBossFour;
    disable({kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie, kSpawnBombFivsZombie,
             kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird, kSpawnBombBossFourth});
}

void ScriptGamingEvents::onFirstFrame() {
    // Strictly past a threshold: a count that lands on one opens its stage only with the event.
    const float k = ProgresGame::countKillsWholGame;
    if (k > static_cast<float>(_1_EventSpawnBossFirst)) enable({kSpawnFastSecondZombie, kSpawnBossFirst});
    if (k > static_cast<float>(_2_EventSpawnFormationBossSecond))
        enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnBossFirst,
                kSpawnBossSecond});
    if (k > static_cast<float>(_3_EventSpawnBossTird))
        enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
                kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird});
    if (k > static_cast<float>(_4_EventSpawnBombBossFourStatic))
        enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
                kSpawnBombFivsZombie, kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird, kSpawnBombBossFourth});
}

// Event 1 holds nothing back: the basic zombies keep coming and keep being topped up.
void ScriptGamingEvents::OnStart_1_Evenr() {
    boolStartEventFirstBoss = true;
    startFormation("EventFirstSpawnBossFirst");
    start(startSpawnFastSecondZombie());
}

Routine ScriptGamingEvents::startSpawnFastSecondZombie() {
    co_await wait(static_cast<float>(after_1_Event));
    enable({kSpawnFastSecondZombie, kSpawnBossFirst});
}

void ScriptGamingEvents::OnStart_2_Event() {
    boolStartEventSecondBoss = true;
    disable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnBossFirst});
    boolSpawnFirstZombieAditional = true;
    start(waitstartSpawnFormationBossSecond());
}

Routine ScriptGamingEvents::waitstartSpawnFormationBossSecond() {
    co_await wait(static_cast<float>(after_2_Event));
    startFormation("EventSecondArmoredZombie");
    start(waitStartSpawnAllZombie());
}

Routine ScriptGamingEvents::waitStartSpawnAllZombie() {
    co_await wait(static_cast<float>(after_2_1_Event));
    enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnBossFirst, kSpawnBossSecond});
    boolSpawnFirstZombieAditional = false;
}

void ScriptGamingEvents::OnStart_3_Event() {
    boolStartEventThirdBoss = true;
    disable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnBossFirst, kSpawnBossSecond});
    boolSpawnFirstZombieAditional = true;
    start(waitstartSpawnBossTird());
}

Routine ScriptGamingEvents::waitstartSpawnBossTird() {
    co_await wait(static_cast<float>(after_3_Event));
    startFormation("EventThirdSawnBossThird");
    start(waitStartSpawnAllZombie2());
}

Routine ScriptGamingEvents::waitStartSpawnAllZombie2() {
    co_await wait(static_cast<float>(after_3_1_Event));
    enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
            kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird});
    boolSpawnFirstZombieAditional = false;
}

void ScriptGamingEvents::OnStart_4_Event() {
    boolStartEventFouthBoss = true;
    disable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
             kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird});
    boolSpawnFirstZombieAditional = true;
    start(waitstartSpawnBombBossFour());
}

Routine ScriptGamingEvents::waitstartSpawnBombBossFour() {
    co_await wait(static_cast<float>(after_4_Event));
    startFormation("EventFourSpanBombBossFour");
    start(waitStartSpawnAllZombie3());
}

Routine ScriptGamingEvents::waitStartSpawnAllZombie3() {
    co_await wait(static_cast<float>(after_4_1_Event));
    enable({kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
            kSpawnBombFivsZombie, kSpawnBossFirst, kSpawnBossSecond, kSpawnBossThird, kSpawnBombBossFourth});
    boolSpawnFirstZombieAditional = false;
}

// A spawner or formation the scene does not carry is left out: the scene decides
// which kinds it fields.
void ScriptGamingEvents::enable(std::initializer_list<const char*> spawners, bool on) {
    GameObject* holder = scene().get(GameObjectSpawner);
    if (!holder) return;
    for (const char* cls : spawners)
        if (Behaviour* spawner = holder->behaviour(cls)) spawner->setEnabled(on);
}

void ScriptGamingEvents::startFormation(const char* formationClass) {
    GameObject* holder = scene().get(GameManagerSpawnerEvents);
    Behaviour* formation = holder ? holder->behaviour(formationClass) : nullptr;
    if (!formation) return;
    if (const HandlerInfo* startSpawn = formation->classInfo().handler("StartSpawn"))
        scene().call(*holder, formation->classInfo(), *startSpawn);
}

}  // namespace hg::game
