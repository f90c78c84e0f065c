/*
 * Keeps the crystal balance the same in memory, in the store and on screen. Grants go through
 * addCristal and payments through spendCristal; both change the static count, store it and refresh
 * the counter's texts. The counter's first frame loads the stored balance or makes the first-start
 * grant. A flying crystal rests, glides to the counter text, adds one crystal through the same
 * path and removes itself.
 */
#include "game/economy/text_cristal.hpp"

#include <algorithm>
#include <string>

#include "game/economy/score_in_game.hpp"
#include "game/progress/stored_progress.hpp"
#include "game/scene_names.hpp"
#include "game/world_place.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

constexpr const char* kFirstStartKey = "FirstStartGame";
constexpr NamedCall kShowCount{named::GameManagerCristal, "TextCristal", "OnSowCountCristalAgainEvent"};

}  // namespace

void TextCristal::describe(Describe<Self>& d) {
    d.FIELD(countCristal)
        .FIELD(text)
        .FIELD(text2)
        .FIELD(defoltCountCristal)
        .FIELD(firstStartGame)
        .FIELD(addSaleCristal)
        .FIELD(addShowCristal)
        .FIELD(addSellCristalChastEvent)
        .HANDLER(OnSaleCristalEvent)
        .HANDLER(OnShowCristalEvent)
        .HANDLER(OnSellCristalChastEvent)
        .HANDLER(OnSowCountCristalAgainEvent);
}

void TextCristal::onFirstFrame() {
    Store& store = engine().store();
    firstStartGame = 1;
    OnSowCountCristalAgainEvent();
    if (store.hasKey(std::string(kCristalKey))) {
        countCristal = loadInt(store, kCristalKey, countCristal);
        OnSowCountCristalAgainEvent();
    }
    if (store.hasKey(kFirstStartKey)) return;
    // The first start, or the first after a reset: the grant replaces whatever was kept.
    countCristal = defoltCountCristal;
    storeInt(store, kCristalKey, countCristal);
    OnSowCountCristalAgainEvent();
    // Marks the grant as made: later starts find this key and return above with the loaded
    // balance. Only the key's presence is tested, not its value.
    storeInt(store, kFirstStartKey, firstStartGame);
}

void TextCristal::OnSaleCristalEvent() { addCristal(engine(), addSaleCristal); }

void TextCristal::OnShowCristalEvent() { addCristal(engine(), addShowCristal); }

void TextCristal::OnSellCristalChastEvent() { addCristal(engine(), addSellCristalChastEvent); }

void TextCristal::OnSowCountCristalAgainEvent() {
    for (ObjectRef r : {text, text2}) showNumber(scene(), r, countCristal);
}

// Grants have no ceiling, but a balance that wrapped to a negative count would lock
// the player out of everything.
void TextCristal::addCristal(Engine& engine, int amount) {
    countCristal = saturatedSum(countCristal, amount);
    storeInt(engine.store(), kCristalKey, countCristal);
    showOnCounter(engine);
}

bool TextCristal::spendCristal(Engine& engine, int cost) {
    // A negative cost is refused, since subtracting it would add crystals. A cost of 3 against a
    // balance of 3 passes and leaves 0.
    if (cost < 0 || countCristal < cost) return false;
    countCristal -= cost;
    storeInt(engine.store(), kCristalKey, countCristal);
    showOnCounter(engine);
    return true;
}

// Straight to the texts, not through the handler: the refresh belongs to the change
// itself, whether or not the caller also fires its wired refresh.
void TextCristal::showOnCounter(Engine& engine) {
    // In a scene without the counter the change is still counted and stored; only the display is
    // skipped.
    const GameObject* counter = engine.scene().find(named::GameManagerCristal);
    if (TextCristal* t = counter ? counter->get<TextCristal>() : nullptr)
        for (ObjectRef r : {t->text, t->text2}) showNumber(engine.scene(), r, countCristal);
}

void Cristal::describe(Describe<Self>& d) {
    d.FIELD(timeWaitForMove).FIELD(speedMoveCristal).FIELD(boolStartMove).FIELD(TextPositionCristal).calls(kShowCount);
}

void Cristal::onFirstFrame() {
    boolStartMove = false;
    const GameObject* counter = scene().find(named::TextCristal);
    TextPositionCristal = counter ? ObjectRef{counter->handle()} : ObjectRef{};
    start(waitForMove());
}

Routine Cristal::waitForMove() {
    co_await wait(timeWaitForMove);
    boolStartMove = true;
}

void Cristal::onFrame(float dt) {
    const GameObject* counter = scene().get(TextPositionCristal);
    // Without a counter text the crystal neither moves nor pays out. The removing test keeps one
    // already collected from being counted twice.
    if (!counter || object().removing()) return;
    // Read every frame: a counter text that moves is followed.
    const Vec2 target = worldPlace(engine(), *counter);
    if (boolStartMove) {
        const Vec3 p = object().position();
        // Each step covers a share of what is left, so the crystal slows as it nears: at speed 5
        // and a 0.02 s frame, 100 units become 90. The clamp stops a long frame from overshooting.
        const float t = std::clamp(dt * speedMoveCristal, 0.0f, 1.0f);
        object().setPosition({lerp(p.x, target.x, t), lerp(p.y, target.y, t), 0.0f});
    }
    // Arrival is judged by height alone, with 0.5 to spare because the easing may never quite
    // reach the target: for a target y of 4, it counts from 3.5 up. The test does not wait for
    // boolStartMove, so a crystal that appears that high is collected without resting.
    if (static_cast<double>(object().position().y) + 0.5 >= static_cast<double>(target.y)) collect();
}

void Cristal::collect() {
    TextCristal::addCristal(engine(), 1);
    call(kShowCount);
    object().remove();
}

}  // namespace hg::game
