#pragma once
// The boss-event formations: each puts one event's enemies on the field in a fixed
// arrangement around its anchor (the world position of `SpawnZombiePisition`, read
// afresh for every enemy), when the director calls `StartSpawn`. They hold no state
// between calls: a second call makes a second formation. The fifth releases jumping
// zombies around its anchor for as long as its object lives; it sits on the first
// boss, so they come out of the boss.
#include "game/family.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

// Event 1: one first boss at a random x of the boss lane.
class EventFirstSpawnBossFirst final : public Behaviour {
    HG_BEHAVIOUR(EventFirstSpawnBossFirst);
    static void describe(Describe<EventFirstSpawnBossFirst>& d) {
        d.FIELD(SpawnZombiePisition).FIELD(BossFirst).FIELD(newSpawn).HANDLER(StartSpawn);
    }

    ObjectRef SpawnZombiePisition;
    TemplateRef BossFirst;
    Vec2 newSpawn;  // the last position used

    void StartSpawn();
};

// Event 2: six armoured zombies in a row at once, the second boss after a delay.
class EventSecondArmoredZombie final : public Behaviour {
    HG_BEHAVIOUR(EventSecondArmoredZombie);
    static void describe(Describe<EventSecondArmoredZombie>& d);

    ObjectRef SpawnZombiePisition;
    TemplateRef BossSecond;
    TemplateRef ArmoredThirdZombie;
    Vec2 newSpawn;  // where SpawnArmoredZombie puts the next one
    float tameDelaySpawnBossSecond = 0.0f;
    float Xposition1 = 0.0f;  // absolute world x of the six
    float Xposition2 = 0.0f;
    float Xposition3 = 0.0f;
    float Xposition4 = 0.0f;
    float Xposition5 = 0.0f;
    float Xposition6 = 0.0f;

    void StartSpawn();
    void SpawnArmoredZombie();

private:
    // The boss comes on time even when the whole row is already dead.
    Routine waitSpawnBossSecond();
};

// Event 3: the third boss between two blocks of nine shooters, three rows of three.
class EventThirdSawnBossThird final : public Behaviour {
    HG_BEHAVIOUR(EventThirdSawnBossThird);
    static void describe(Describe<EventThirdSawnBossThird>& d) {
        d.FIELD(SpawnZombiePisition)
            .FIELD(BossThird)
            .FIELD(ShotFourZombieEvint1)
            .FIELD(ShotFourZombieEvint2)
            .FIELD(ShotFourZombieEvint3)
            .FIELD(newSpawnBoss)
            .FIELD(newSpawnZombie)
            .HANDLER(StartSpawn);
    }

    ObjectRef SpawnZombiePisition;
    TemplateRef BossThird;
    TemplateRef ShotFourZombieEvint1;  // the top row's shooter
    TemplateRef ShotFourZombieEvint2;
    TemplateRef ShotFourZombieEvint3;
    Vec2 newSpawnBoss;
    Vec2 newSpawnZombie;

    void StartSpawn();
};

// Event 4: the fourth boss behind two second bosses.
class EventFourSpanBombBossFour final : public Behaviour {
    HG_BEHAVIOUR(EventFourSpanBombBossFour);
    static void describe(Describe<EventFourSpanBombBossFour>& d) {
        d.FIELD(SpawnZombiePisition)
            .FIELD(BossBombFour)
            .FIELD(BossSecond)
            .FIELD(newBossBombFour)
            .FIELD(newBossSecond)
            .HANDLER(StartSpawn);
    }

    ObjectRef SpawnZombiePisition;
    TemplateRef BossBombFour;
    TemplateRef BossSecond;
    Vec2 newBossBombFour;
    Vec2 newBossSecond;

    void StartSpawn();
};

// Releases one jumping zombie every `timeSpawnFastSecondZombie` seconds within
// ±gapX, ±gapY of its anchor; each StartSpawn adds one more loop.
class SpawnFastZombieInsideBossFirst final : public Behaviour {
    HG_BEHAVIOUR(SpawnFastZombieInsideBossFirst);
    static void describe(Describe<SpawnFastZombieInsideBossFirst>& d) {
        d.FIELD(SpawnZombiePisition)
            .FIELD(FastSecondZombie)
            .FIELD(timeSpawnFastSecondZombie)
            .within(kIntervalRange.lo, kIntervalRange.hi)
            .FIELD(gapX)
            .FIELD(gapY)
            .FIELD(newSpawn)
            .HANDLER(StartSpawn);
    }

    ObjectRef SpawnZombiePisition;
    TemplateRef FastSecondZombie;
    float timeSpawnFastSecondZombie = 0.0f;
    float gapX = 0.0f;
    float gapY = 0.0f;
    Vec2 newSpawn;

    void onFirstFrame() override { StartSpawn(); }
    void StartSpawn() { start(release()); }

private:
    Routine release();
};

}  // namespace hg::game
