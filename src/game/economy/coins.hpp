#pragma once
// Coin drops: a dead enemy drops coins that fly up to the score text and vanish
// there. A coin is a visual reward only; the score is booked by the kill handlers.
#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace hg::game {

// On "Spawner": creates coins where the dying enemy wrote its position.
class SpawnCoin final : public Behaviour {
    HG_BEHAVIOUR(SpawnCoin);
    static void describe(Describe<SpawnCoin>& d);

    TemplateRef CoinOne;
    int counCoinBoss = 0;  // coins of a boss or a gift
    float xMinRandom = 0.0f;
    float xMaxRandom = 0.0f;
    float yMinRandom = 0.0f;
    float yMaxRandom = 0.0f;
    static inline Vec2 spawnCoinOnePosition{};   // written by the dying enemy just before the call
    static inline Vec2 spawnCoinPositionBoss{};  // written by the caller just before the call

    void OnSpawnCoinZombie();
    void OnSpawnCoinBoss();

private:
    void drop(Vec2 at);
};

class Coin final : public Behaviour {
    HG_BEHAVIOUR(Coin);
    static void describe(Describe<Coin>& d);

    float timeWaitForMove = 0.0f;  // seconds the coin rests where it fell
    float speedMoveCoin = 0.0f;    // share of the remaining way covered per second
    bool boolStartMove = false;
    float gapDestroyCoinPosition = 0.0f;  // the coin vanishes this far below the target

    void onFirstFrame() override;
    void onFrame(float dt) override;

private:
    Routine waitForMove();
};

}  // namespace hg::game
