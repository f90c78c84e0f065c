#include "game/flow/script_gaming_events.hpp"

#include "game/flow/progres_game.hpp"
#include "game/spawning/boss_formations.hpp"
#include "game/spawning/timed_spawners.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

// Taken from the classes themselves, so the names looked up at run time follow any renaming of a
// spawner.
constexpr const char* kSpawnFirstZombie = SpawnFirstZombie::kClassName;
constexpr const char* kSpawnFastSecondZombie = SpawnFastSecondZombie::kClassName;
constexpr const char* kSpawnArmoredThirdZombie = SpawnArmoredThirdZombie::kClassName;
constexpr const char* kSpawnShotFourthZombie = SpawnShotFourthZombie::kClassName;
constexpr const char* kSpawnBombFivsZombie = SpawnBombFivsZombie::kClassName;
constexpr const char* kSpawnBossFirst = SpawnBossFirst::kClassName;
constexpr const char* kSpawnBossSecond = SpawnBossSecond::kClassName;
constexpr const char* kSpawnBossThird = SpawnBossThird::kClassName;
constexpr const char* kSpawnBombBossFourth = SpawnBombBossFourth::kClassName;

// The stages: the spawners each opens, in the order it switches them. A later
// event's hold is the stage before its own.
constexpr const char* kOpenStage1[] = {kSpawnFastSecondZombie, kSpawnBossFirst};
constexpr const char* kStage2[] = {kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnArmoredThirdZombie,
                                   kSpawnBossFirst, kSpawnBossSecond};
constexpr const char* kStage3[] = {kSpawnFirstZombie,      kSpawnFastSecondZombie, kSpawnArmoredThirdZombie,
                                   kSpawnShotFourthZombie, kSpawnBossFirst,        kSpawnBossSecond,
                                   kSpawnBossThird};
// Also the full list of nine that describe() demands of the scene: a spawner dropped here loses
// its load check too.
constexpr const char* kStage4[] = {kSpawnFirstZombie,   kSpawnFastSecondZombie, kSpawnArmoredThirdZombie,
                                   kSpawnShotFourthZombie, kSpawnBombFivsZombie, kSpawnBossFirst,
                                   kSpawnBossSecond,    kSpawnBossThird,        kSpawnBombBossFourth};
// Not simply kOpenStage1: the basic zombies, on since the start, have to stop for event 2 as well.
constexpr const char* kHoldEvent2[] = {kSpawnFirstZombie, kSpawnFastSecondZombie, kSpawnBossFirst};
// Everything but the basic zombies, which run from the start.
constexpr const char* kHeldAtStart[] = {kSpawnFastSecondZombie, kSpawnArmoredThirdZombie, kSpawnShotFourthZombie,
                                        kSpawnBombFivsZombie,   kSpawnBossFirst,          kSpawnBossSecond,
                                        kSpawnBossThird,        kSpawnBombBossFourth};

}  // namespace

// Events 2 to 4 differ only in these.
struct ScriptGamingEvents::HeldEvent {
    bool* started;
    Spawners holds;
    // A member pointer, not a number: the tables are static, while the delays are scene values
    // read from the running director.
    int ScriptGamingEvents::*toFormation;
    const char* formation;
    int ScriptGamingEvents::*toStage;
    Spawners stage;
};

// Values go in by position, and the two delays have the same type, so swapping them would still
// compile. With after_2_Event = 3 and after_2_1_Event = 5, the formation comes 3 seconds after the
// event and stage 2 opens 5 seconds later, at 8.
const ScriptGamingEvents::HeldEvent ScriptGamingEvents::kEvent2{
    &boolStartEventSecondBoss, kHoldEvent2, &ScriptGamingEvents::after_2_Event, EventSecondArmoredZombie::kClassName,
    &ScriptGamingEvents::after_2_1_Event, kStage2};
const ScriptGamingEvents::HeldEvent ScriptGamingEvents::kEvent3{
    &boolStartEventThirdBoss, kStage2, &ScriptGamingEvents::after_3_Event, EventThirdSawnBossThird::kClassName,
    &ScriptGamingEvents::after_3_1_Event, kStage3};
const ScriptGamingEvents::HeldEvent ScriptGamingEvents::kEvent4{
    &boolStartEventFouthBoss, kStage3, &ScriptGamingEvents::after_4_Event, EventFourSpanBombBossFour::kClassName,
    &ScriptGamingEvents::after_4_1_Event, kStage4};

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
    // A scene that lacks a stage's spawner or an event's formation would lose a kind
    // or an event unseen: it does not load.
    for (const char* spawner : kStage4) d.needs("GameObjectSpawner", spawner);
    // StartSpawn is named because startFormation looks the handler up by that name and does
    // nothing when it is absent.
    for (const char* formation : {EventFirstSpawnBossFirst::kClassName, EventSecondArmoredZombie::kClassName,
                                  EventThirdSawnBossThird::kClassName, EventFourSpanBombBossFour::kClassName})
        d.needs("GameManagerSpawnerEvents", formation, "StartSpawn");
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
    // A new game scene has no event under way (the last scene's routines ended with
    // it): a flag left up by a run lost mid-event would make the next ordinary boss
    // of that kind stand for the event, and charge its penalty at game over.
    boolStartEventFirstBoss = false;
    boolStartEventSecondBoss = false;
    boolStartEventThirdBoss = false;
    boolStartEventFouthBoss = false;
    minusScoreBossFirstStatic = minusScoreBossFirst;
    minusScoreBossSecondStatic = minusScoreBossSecond;
    minusScoreBossThirdStatic = minusScoreBossThird;
    minusScoreBombBossFourStatic = minusScoreBombBossFour;
    enable(kHeldAtStart, false);
}

// The stages are cumulative, so the tests run upward without an else. With thresholds 10, 20, 30
// and 40, a count of 25 opens stages 1 and 2, and a count of 20 opens stage 1 alone.
void ScriptGamingEvents::onFirstFrame() {
    // Strictly past a threshold: a count that lands on one opens its stage only with the event.
    const float k = ProgresGame::countKillsWholGame;
    if (k > static_cast<float>(_1_EventSpawnBossFirst)) enable(kOpenStage1);
    if (k > static_cast<float>(_2_EventSpawnFormationBossSecond)) enable(kStage2);
    if (k > static_cast<float>(_3_EventSpawnBossTird)) enable(kStage3);
    if (k > static_cast<float>(_4_EventSpawnBombBossFourStatic)) enable(kStage4);
}

// Event 1 holds nothing back: the basic zombies keep coming and keep being topped up.
void ScriptGamingEvents::OnStart_1_Evenr() {
    // Raised before the formation starts, so that a boss set up by it already counts as the
    // event's own.
    boolStartEventFirstBoss = true;
    startFormation(EventFirstSpawnBossFirst::kClassName);
    start(startSpawnFastSecondZombie());
}

// The delay runs beside the formation, which has already been started, and the hold flag is left
// alone.
Routine ScriptGamingEvents::startSpawnFastSecondZombie() {
    co_await wait(static_cast<float>(after_1_Event));
    enable(kOpenStage1);
}

void ScriptGamingEvents::OnStart_2_Event() { startHeld(kEvent2); }
void ScriptGamingEvents::OnStart_3_Event() { startHeld(kEvent3); }
void ScriptGamingEvents::OnStart_4_Event() { startHeld(kEvent4); }

// The field clears, the top-up stops, and the formation comes after a pause; the
// next stage opens after another.
void ScriptGamingEvents::startHeld(const HeldEvent& e) {
    *e.started = true;
    // Stops new arrivals only; nothing here removes the enemies already on the field.
    enable(e.holds, false);
    boolSpawnFirstZombieAditional = true;
    // The routine keeps this pointer across its waits, so the table must outlive them; the three
    // static ones do, a local one would not.
    start(waitFormation(&e));
}

Routine ScriptGamingEvents::waitFormation(const HeldEvent* e) {
    co_await wait(static_cast<float>(this->*e->toFormation));
    startFormation(e->formation);
    // Started only once the formation has been called, so the second delay is counted from the
    // formation and not from the event.
    start(waitStage(e));
}

Routine ScriptGamingEvents::waitStage(const HeldEvent* e) {
    co_await wait(static_cast<float>(this->*e->toStage));
    // Opens the whole new stage, which contains everything the event closed, so no separate step
    // restores the held spawners.
    enable(e->stage);
    // From here on dying basic zombies may ask for replacements again.
    boolSpawnFirstZombieAditional = false;
}

// The loader has found every spawner and formation on the objects the fields name.
void ScriptGamingEvents::enable(Spawners spawners, bool on) {
    // With no holder object the spawners stay as they were.
    GameObject* holder = scene().get(GameObjectSpawner);
    if (!holder) return;
    for (const char* cls : spawners)
        if (Behaviour* spawner = holder->behaviour(cls)) spawner->setEnabled(on);
}

// Reaches the formation by class name and its handler through the class info, so the four
// formations need no common base beyond Behaviour. If any link of the chain is missing, the call
// does nothing.
void ScriptGamingEvents::startFormation(const char* formationClass) {
    GameObject* holder = scene().get(GameManagerSpawnerEvents);
    Behaviour* formation = holder ? holder->behaviour(formationClass) : nullptr;
    if (!formation) return;
    if (const HandlerInfo* startSpawn = formation->classInfo().handler("StartSpawn"))
        scene().call(*holder, formation->classInfo(), *startSpawn);
}

}  // namespace hg::game
