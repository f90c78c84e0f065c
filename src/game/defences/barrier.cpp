/*
 * Blows from ContactDamage land in takeDamage or bombOfFourthBoss, which lower the health, shake
 * the barrier and ask brokeThrough whether it is finished. If so, DestroeBarrier starts a timed
 * routine that ends with the object's removal. Barrier and spawner meet in two static values: the
 * full health, and the flag that a purchase lowers and a break raises again.
 */
#include "game/defences/barrier.hpp"

#include <vector>

#include "game/defences/home.hpp"
#include "game/scene_names.hpp"
#include "game/progress/stored_progress.hpp"
#include "platform/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {

namespace {

constexpr NamedCall kCrashSound{named::CrashBarrier, "ApCrashBarrier", "ApCrashBarrierEvent"};

}  // namespace

void Barrier::describe(Describe<Self>& d) {
    d.FIELD(defoltHealthBarrier).FIELD(healthBarrier).FIELD(_healthBarrierNow);
    describeShared(d);
    d.FIELD(AnimBreakBarrier)
        .FIELD(timeAnimation)
        .HANDLER(BlinkingGetDamage)
        .HANDLER(DestroeBarrier)
        .HANDLER(Reset_helthNow)
        .calls(kCrashSound);
}

void Barrier::onFirstFrame() {
    healthBarrier = loadInt(engine().store(), "SaveHealthBarrier", defoltHealthBarrier);
    _healthBarrierNow = healthBarrier;
    AnimBreakBarrier.handle = object().handle();
}

// Static values outlive a scene, so the flag is raised afresh here. The default health is read
// from the template itself, and game::Barrier is spelled out because the member Barrier hides the
// class name.
void SpawnBarrier::onFirstFrame() {
    boolFirstBarrier = true;
    if (const GameObject* t = scene().get(Barrier); t && t->get<game::Barrier>())
        game::Barrier::healthBarrier =
            loadInt(engine().store(), "SaveHealthBarrier", t->get<game::Barrier>()->defoltHealthBarrier);
}

void Barrier::takeDamage(int damage) {
    _healthBarrierNow -= damage;
    BlinkingGetDamage();
    if (brokeThrough()) DestroeBarrier();
}

void Barrier::bombOfFourthBoss() {
    _healthBarrierNow -= damageBombBossFourth;
    BlinkingGetDamage();
    if (!brokeThrough()) return;
    // The bomb that breaks the barrier takes the home with it.
    const std::vector<GameObject*> homes = scene().withTag(tags::Home);
    if (!homes.empty())
        if (HomeAttack* attack = homes.front()->get<HomeAttack>()) attack->DeathHomeBeforeBossFour();
    DestroeBarrier();
}

bool Barrier::brokeThrough() {
    if (_healthBarrierNow > 0) return false;
    // With full health 100, a blow of 25 at health 10 gives -15, and the health returns to 100
    // while the break plays.
    _healthBarrierNow = healthBarrier;
    // A barrier already breaking keeps taking blows but never frees the place a second
    // time: a newer barrier may stand there by now.
    if (!breaking_) SpawnBarrier::boolFirstBarrier = true;
    return true;
}

void Barrier::BlinkingGetDamage() {
    if (GameObject* animated = scene().get(AnimBreakBarrier)) animated->setAnimBool(triggers::ShakeBarrier, true);
    call(kHitSound);
}

void Barrier::DestroeBarrier() {
    // One break per barrier: its removal is already on the way.
    if (breaking_) return;
    breaking_ = true;
    start(breakAnimation());
    if (GameObject* animated = scene().get(AnimBreakBarrier)) animated->setAnimBool(triggers::BreakBarrier, true);
}

Routine Barrier::breakAnimation() {
    // With timeAnimation at 1, the crash sounds at 0.5 seconds and the barrier goes at 1.
    co_await wait(timeAnimation * 0.5);
    call(kCrashSound);
    co_await wait(timeAnimation * 0.5);
    object().remove();
}

void SpawnBarrier::SpawnBarrierFirst() {
    // The flag falls at the purchase, not at the placing, so a second call within the one-second
    // delay places nothing.
    if (!boolFirstBarrier) return;
    start(placeAfterDelay());
    boolFirstBarrier = false;
}

Routine SpawnBarrier::placeAfterDelay() {
    co_await wait(1.0);
    SpawnBarrier_();
}

void SpawnBarrier::SpawnBarrier_() {
    const GameObject* at = scene().get(SpawnBarrierPosition);
    scene().instantiate(Barrier, at ? at->position() : object().position());
}

}  // namespace hg::game
