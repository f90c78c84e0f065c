/*
 * Turns boss events into groups of enemies placed around an anchor object. Each placement looks
 * the anchor up through anchor(), then goes through create(), which asks enemyMayJoin before
 * instantiating. Positions kept in members are written before that question, so they show the
 * place tried even when the enemy was refused. The armoured row's boss and the repeated releases
 * run as routines that wait first and look up the anchor afterwards.
 */
#include "game/spawning/boss_formations.hpp"

#include "game/spawning/spawn_lanes.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

// The anchor's world position now; none when the anchor is gone.
bool anchor(const Behaviour& b, ObjectRef point, Vec2& at) {
    const GameObject* p = b.scene().get(point);
    if (!p) return false;
    const Vec3 pos = p->position();
    at = {pos.x, pos.y};
    return true;
}

// The gate is asked per enemy, not per formation: a refused enemy leaves a gap and is not tried
// again.
void create(const Behaviour& b, TemplateRef t, Vec2 at) {
    if (enemyMayJoin(b)) b.scene().instantiate(t, {at.x, at.y, 0.0f});
}

}  // namespace

void EventFirstSpawnBossFirst::StartSpawn() {
    Vec2 a;
    if (!anchor(*this, SpawnZombiePisition, a)) return;
    // Only the anchor's y counts here. The boss lane's bounds are both 0 until that lane's first
    // frame has set them.
    newSpawn = {engine().random().range(RangeSpawnBoss::minXboss, RangeSpawnBoss::maxXboss), a.y};
    create(*this, BossFirst, newSpawn);
}

void EventSecondArmoredZombie::describe(Describe<EventSecondArmoredZombie>& d) {
    d.FIELD(SpawnZombiePisition)
        .FIELD(BossSecond)
        .FIELD(ArmoredThirdZombie)
        .FIELD(newSpawn)
        .FIELD(tameDelaySpawnBossSecond)
        .FIELD(Xposition1)
        .FIELD(Xposition2)
        .FIELD(Xposition3)
        .FIELD(Xposition4)
        .FIELD(Xposition5)
        .FIELD(Xposition6)
        .HANDLER(StartSpawn)
        .HANDLER(SpawnArmoredZombie);
}

void EventSecondArmoredZombie::StartSpawn() {
    for (float x : {Xposition1, Xposition2, Xposition3, Xposition4, Xposition5, Xposition6}) {
        Vec2 a;
        // Leaves only the row: the boss's wait still starts, and looks for the anchor again when
        // it ends.
        if (!anchor(*this, SpawnZombiePisition, a)) break;
        newSpawn = {x, a.y};
        SpawnArmoredZombie();
    }
    start(waitSpawnBossSecond());
}

// Takes its place from newSpawn, so the caller sets that first; called alone as a handler, it uses
// whatever position was left there.
void EventSecondArmoredZombie::SpawnArmoredZombie() { create(*this, ArmoredThirdZombie, newSpawn); }

Routine EventSecondArmoredZombie::waitSpawnBossSecond() {
    co_await wait(tameDelaySpawnBossSecond);
    Vec2 a;
    if (anchor(*this, SpawnZombiePisition, a)) create(*this, BossSecond, a);
}

void EventThirdSawnBossThird::StartSpawn() {
    Vec2 a;
    if (!anchor(*this, SpawnZombiePisition, a)) return;
    newSpawnBoss = a;
    create(*this, BossThird, newSpawnBoss);
    // Right block, then its mirror; each row from the inside out, the top row first.
    const TemplateRef rows[] = {ShotFourZombieEvint1, ShotFourZombieEvint2, ShotFourZombieEvint3};
    const float rowY[] = {0.7f, 0.0f, -0.7f};
    for (float side : {1.0f, -1.0f})
        for (int r = 0; r < 3; ++r)
            for (float dx : {1.0f, 1.5f, 2.0f}) {
                if (!anchor(*this, SpawnZombiePisition, a)) return;
                // With the anchor at (0, 3), the first shooter stands at (1, 3.7) and the last at
                // (-2, 2.3).
                newSpawnZombie = {a.x + side * dx, a.y + rowY[r]};
                create(*this, rows[r], newSpawnZombie);
            }
}

void EventFourSpanBombBossFour::StartSpawn() {
    Vec2 a;
    if (!anchor(*this, SpawnZombiePisition, a)) return;
    // With the anchor at (0, 3), this boss stands at (0, 4.4) and the pair at (0.7, 3) and (-0.7,
    // 3).
    newBossBombFour = {a.x, a.y + 1.4f};
    create(*this, BossBombFour, newBossBombFour);
    for (float dx : {0.7f, -0.7f}) {
        if (!anchor(*this, SpawnZombiePisition, a)) return;
        newBossSecond = {a.x + dx, a.y};
        create(*this, BossSecond, newBossSecond);
    }
}

Routine SpawnFastZombieInsideBossFirst::release() {
    co_await wait(timeSpawnFastSecondZombie);
    Vec2 a;
    if (anchor(*this, SpawnZombiePisition, a)) {
        newSpawn = {engine().random().range(a.x - gapX, a.x + gapX), engine().random().range(a.y - gapY, a.y + gapY)};
        create(*this, FastSecondZombie, newSpawn);
    }
    // Outside the check, so a missing anchor skips one release without ending the chain. Each new
    // routine reads the interval afresh.
    start(release());
}

}  // namespace hg::game
