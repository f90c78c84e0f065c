/*
 * Carries a flying gift from its making to its tap. A routine on the spawner waits, makes a gift
 * and waits again; the gift then moves itself each frame and removes itself once it is out of
 * reach. A tap draws a number and leaves either a crystal object or a coin burst with run score.
 * The tap hands its results on through statics of SpawnCoin and ScoreInGame, so it needs no
 * reference to either object.
 */
#include "game/economy/flying_gift.hpp"

#include "game/economy/coins.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/scene_names.hpp"
#include "game/world_place.hpp"
#include "platform/engine.hpp"

namespace hg::game {

namespace {

constexpr NamedCall kCoinBurst{named::Spawner, "SpawnCoin", "OnSpawnCoinBoss"};

}  // namespace

void SpawnFlyinfGift::describe(Describe<Self>& d) {
    d.FIELD(PerentFlayngGift).FIELD(FlyinfGift).FIELD(newFlyingGift).FIELD(rfv).FIELD(timeStartSpawnFlyingGift);
}

void SpawnFlyinfGift::onFirstFrame() { start(spawnLoop()); }

// The wait comes before the spawn, so with an interval of 20 the gifts come at 20, 40 and 60
// seconds, none at the start.
Routine SpawnFlyinfGift::spawnLoop() {
    for (;;) {
        co_await wait(timeStartSpawnFlyingGift);
        spawnGift();
    }
}

void SpawnFlyinfGift::spawnGift() {
    const GameObject* source = scene().get(FlyinfGift);
    // Without a template nothing changes: newFlyingGift keeps its old value and the spawner stays
    // where it is.
    if (!source) return;
    GameObject* parent = scene().get(PerentFlayngGift);
    const GameObject* gift =
        parent ? scene().instantiate(FlyinfGift, *parent) : scene().instantiate(FlyinfGift, source->localPosition());
    newFlyingGift = gift ? ObjectRef{gift->handle()} : ObjectRef{};
    if (const GameObject* to = scene().get(rfv)) {
        const Vec3 p = to->position();
        object().setPosition({p.x, p.y, 0.0f});
    }
}

void FlyingGift::onFrame(float) {
    // Per frame on purpose: the gift drifts on while the game is paused.
    const Vec2 step = DirectionslMove * speedFlyingGift;
    GameObject& gift = object();
    if (gift.ui) {
        // UI rows grow downwards, so y is negated: a step of (2, 3) adds 2 to x and takes 3 from
        // y.
        gift.ui->position = gift.ui->position + Vec2{step.x, -step.y};
    } else {
        gift.setLocalPosition(gift.localPosition() + Vec3{step.x, step.y, 0.0f});
    }
    if (goneForGood(step)) gift.remove();
}

// Wholly off one side of the screen and not heading back across that side: no tap
// can reach it any more, and left alone it would drift for ever.
bool FlyingGift::goneForGood(Vec2 step) const {
    const Engine& e = engine();
    // For a gift in the field w and h stay 0, so the tests below judge it by its position alone.
    float x = 0, y = 0, w = 0, h = 0;
    if (object().ui) {
        e.uiRect(object(), x, y, w, h);
    } else {
        const Vec2 p = e.worldToScreen(object().position());
        x = p.x;
        y = p.y;
    }
    const Vec2 screen = e.screenSize();
    const float down = -step.y;  // screen rows grow downwards
    // A step of 0 counts as not coming back. With w = 100 and x = -120 the right edge is at -20: a
    // step.x of 2 keeps the gift, 0 or -2 removes it.
    return (x + w < 0.0f && step.x <= 0.0f) || (x > screen.x && step.x >= 0.0f) || (y + h < 0.0f && down <= 0.0f) ||
           (y > screen.y && down >= 0.0f);
}

void ActiveButtonFlyingGift::describe(Describe<Self>& d) {
    d.FIELD(leagthRandom).FIELD(countScoreInGift).FIELD(Cristal).HANDLER(ActiveButton).calls(kCoinBurst);
}

void ActiveButtonFlyingGift::ActiveButton() {
    // A gift already on its way out pays nothing, so a second tap cannot pay twice.
    if (object().removing()) return;
    // With leagthRandom at 4 the draws are 0 to 3, so one tap in four gives a crystal; at 1 the
    // only draw is 0 and the gift is always coins.
    const int draw = engine().random().rangeInt(leagthRandom);
    const Vec2 at = worldPlace(engine(), object());
    if (draw == 1) {
        scene().instantiate(Cristal, {at.x, at.y, 0.0f});
    } else {
        // Set before the call, so the point is in place when the burst's handler runs.
        SpawnCoin::spawnCoinPositionBoss = at;
        call(kCoinBurst);
        ScoreInGame::scoreInGame = saturatedSum(ScoreInGame::scoreInGame, countScoreInGift);
    }
    object().remove();
}

}  // namespace hg::game
