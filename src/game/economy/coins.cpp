/*
 * Drops coins and flies them to the score text. SpawnCoin places one coin for a zombie or a
 * scattered shower for a boss; each Coin then waits timeWaitForMove seconds in a routine, glides
 * toward the shared PositionTextScore::textScorePosition and removes itself once it is high
 * enough.
 */
#include "game/economy/coins.hpp"

#include <algorithm>

#include "game/economy/score_in_game.hpp"
#include "game/family.hpp"
#include "platform/engine.hpp"

namespace hg::game {

void SpawnCoin::describe(Describe<SpawnCoin>& d) {
    d.FIELD(CoinOne)
        .FIELD(counCoinBoss)
        .within(0, kMaxBurst)
        .FIELD(xMinRandom)
        .FIELD(xMaxRandom)
        .FIELD(yMinRandom)
        .FIELD(yMaxRandom)
        .FIELD(spawnCoinOnePosition)
        .FIELD(spawnCoinPositionBoss)
        .HANDLER(OnSpawnCoinZombie)
        .HANDLER(OnSpawnCoinBoss);
}

void SpawnCoin::OnSpawnCoinZombie() { drop(spawnCoinOnePosition); }

void SpawnCoin::OnSpawnCoinBoss() {
    for (int i = 0; i < counCoinBoss; ++i) {
        // x before y, per coin, so a seed gives the same shower.
        const float dx = engine().random().range(xMinRandom, xMaxRandom);
        const float dy = engine().random().range(yMinRandom, yMaxRandom);
        drop(spawnCoinPositionBoss + Vec2{dx, dy});
    }
}

void SpawnCoin::drop(Vec2 at) {
    if (CoinOne) scene().instantiate(CoinOne, {at.x, at.y, 0.0f});
}

void Coin::describe(Describe<Coin>& d) {
    d.FIELD(timeWaitForMove).FIELD(speedMoveCoin).FIELD(boolStartMove).FIELD(gapDestroyCoinPosition);
}

void Coin::onFirstFrame() {
    boolStartMove = false;
    start(waitForMove());
}

Routine Coin::waitForMove() {
    co_await wait(timeWaitForMove);
    boolStartMove = true;
}

void Coin::onFrame(float dt) {
    // The target was fixed when the score text started; a coin does not follow it.
    const Vec2 target = PositionTextScore::textScorePosition;
    if (boolStartMove) {
        const Vec3 p = object().position();
        // A share of the remaining distance, so the coin slows as it nears: dt 0.02 at speed 5
        // covers a tenth of it. The clamp keeps a long frame from overshooting the target.
        const float t = std::clamp(dt * speedMoveCoin, 0.0f, 1.0f);
        object().setPosition({lerp(p.x, target.x, t), lerp(p.y, target.y, t), 0.0f});
    }
    // The glide can close in without quite arriving, so the gap ends it: target 4 and gap 0.5
    // remove the coin from y 3.5 up.
    if (object().position().y + gapDestroyCoinPosition >= target.y) object().remove();
}

}  // namespace hg::game
