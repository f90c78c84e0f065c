/*
 * Runs coins in two settings: a small JSON scene holding a score anchor, a spawner and a coin
 * template, and then the real game scene. In the small scene a test writes the drop point to a
 * static of SpawnCoin, calls the spawner's handler by name, and steps frames while finding the
 * coins again by tag. The point has to be written before the handler runs. The closing test
 * follows one kill from the walker's death to the arrival of its coin, the booked reward and the
 * score text.
 */
#include "game/economy/coins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/economy/score_in_game.hpp"
#include "game/enemies/walker_zombies.hpp"
#include "game/flow/progres_game.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// The score anchor sits at y 5; coins rest 0.5 s, then close 5/s of the way, and go 0.25 below it.
std::string coinScene(int bossCoins = 0) {
    return R"({
      "objects": [
        {"name": "ScoreAnchor", "position": [0, 5], "behaviours": {"PositionTextScore": {}}},
        {"name": "Spawner", "behaviours": {"SpawnCoin": {"CoinOne": "@Coin", "counCoinBoss": )" +
           std::to_string(bossCoins) + R"(,
          "xMinRandom": -1, "xMaxRandom": 1, "yMinRandom": 0, "yMaxRandom": 0.5}}}
      ],
      "templates": [
        {"name": "Coin", "tag": "Coin", "sprite": {"shape": "circle"},
         "behaviours": {"Coin": {"timeWaitForMove": 0.5, "speedMoveCoin": 5, "gapDestroyCoinPosition": 0.25}}}
      ]
    })";
}

class CoinFlight : public ::testing::Test {
protected:
    // The coin scene after its first frame.
    void open(int bossCoins = 0) {
        game.loadText(coinScene(bossCoins));
        game.frames(1);
    }
    // A kill's coin, dropped where the kill was.
    void dropKillCoin(Vec2 at) {
        // The handler takes no position through this call; it reads the static, so swapping these
        // two lines would drop the coin at whatever point was set last.
        SpawnCoin::spawnCoinOnePosition = at;
        game.call("Spawner", "SpawnCoin", "OnSpawnCoinZombie");
    }
    // Searches by tag on every call and gives null when no coin is left, so the flight loop can
    // use it as its condition. Don't keep the pointer over a frame in which the coin may be
    // removed.
    GameObject* theCoin() {
        const auto coins = game.scene().withTag("Coin");
        return coins.empty() ? nullptr : coins.front();
    }

    test::TestGame game;
};

TEST_F(CoinFlight, RestsThenFliesToTheScoreAndVanishesThere) {
    open();
    dropKillCoin({2.0f, -3.0f});
    ASSERT_EQ(game.scene().countTag("Coin"), 1u);
    EXPECT_EQ(theCoin()->position(), (Vec3{2.0f, -3.0f, 0.0f}));

    // 0.45 s is just short of the 0.5 s rest, so the coin must still be exactly where it fell.
    game.run(0.45);
    ASSERT_TRUE(theCoin());
    EXPECT_EQ(theCoin()->position(), (Vec3{2.0f, -3.0f, 0.0f}));

    float lastY = -3.0f;
    int frames = 0;
    while (GameObject* coin = theCoin()) {
        // The cap turns a coin that never arrives into a failure instead of an endless loop.
        ASSERT_LT(++frames, 600) << "the coin never arrived";
        const Vec3 p = coin->position();
        // The coin starts at x 2 and y -3 and heads for y 5, so it may never sink or drift to the
        // right of its start.
        EXPECT_GE(p.y, lastY);
        EXPECT_LE(p.x, 2.0f);
        // Still here: not yet within the gap of the target.
        EXPECT_LT(p.y + 0.25f, 5.0f);
        lastY = p.y;
        game.frames(1);
    }
    // A coin removed too early would also end the loop, so the last height seen has to show that
    // it really travelled.
    EXPECT_GT(lastY, 3.0f);
}

TEST_F(CoinFlight, StandsStillWhileThePlayIsPaused) {
    open();
    dropKillCoin({0.0f, -3.0f});
    game.engine().setTimeScale(0.0f);
    // Three seconds is far beyond the rest, so this fails if either the wait or the flight ignores
    // the time scale.
    game.run(3.0);
    ASSERT_TRUE(theCoin());
    EXPECT_EQ(theCoin()->position(), (Vec3{0.0f, -3.0f, 0.0f}));
}

TEST_F(CoinFlight, ACoinDroppedAtTheTargetVanishesInItsFirstFrame) {
    open();
    // 4.8 + 0.25 = 5.05 is already past the target's 5, so the coin goes at once, without sitting
    // out its rest.
    dropKillCoin({0.0f, 4.8f});
    game.frames(1);
    EXPECT_EQ(game.scene().countTag("Coin"), 0u);
}

struct ShowerCase {
    int coins;
    std::size_t dropped;
};

class BossDrop : public CoinFlight, public ::testing::WithParamInterface<ShowerCase> {};

TEST_P(BossDrop, DropsTheBossCoinsInTheBoxAroundThePoint) {
    open(GetParam().coins);
    // The scene's random ranges are offsets from this point: x 1 - 1 to 1 + 1 gives 0 to 2, and y
    // -2 + 0 to -2 + 0.5 gives -2 to -1.5.
    SpawnCoin::spawnCoinPositionBoss = {1.0f, -2.0f};
    game.call("Spawner", "SpawnCoin", "OnSpawnCoinBoss");
    // No frame runs between the drop and these reads, so the positions are the drawn ones, before
    // any flight.
    const auto coins = game.scene().withTag("Coin");
    ASSERT_EQ(coins.size(), GetParam().dropped);
    for (const GameObject* coin : coins) {
        const Vec3 p = coin->position();
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_GE(p.y, -2.0f);
        EXPECT_LE(p.y, -1.5f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, BossDrop,
                         ::testing::Values(ShowerCase{5, 5}, ShowerCase{1, 1}, ShowerCase{0, 0}, ShowerCase{100, 100}));


// ---- In the game scene: a kill's coin flies to the score text while the kill is booked ----

TEST(GameSceneCoin, AKilledWalkersCoinReachesTheScoreText) {
    test::TestGame game;
    game.loadScene(1);
    game.engine().setTimeScale(1.0f);
    game.frames(2);
    const Vec2 target = PositionTextScore::textScorePosition;
    const float gap = game.scene().findTemplate("Coin")->get<Coin>()->gapDestroyCoinPosition;
    ASSERT_GT(target.y, 0.0f) << "the score text sits at the top of the field";

    GameObject& walker = game.instantiate("@FirstZombie", {0.5f, -2.0f, 0.0f});
    game.frames(1);
    // Read after a frame, as the walker may have moved from where it was made; the coin takes its
    // x and y but lies at z 0.
    const Vec3 fell = walker.position();
    walker.get<FirstZombie>()->health[0] = 0.0f;
    game.engine().dispatch([&] { walker.get<FirstZombie>()->DestroyObject(); });
    ASSERT_EQ(game.scene().countTag("Coin"), 1u);
    EXPECT_EQ(game.scene().withTag("Coin").front()->position(), (Vec3{fell.x, fell.y, 0.0f}));

    const int reward = game.behaviour<ScoreInGame>("GameManagerScore").coefFirstZombie;
    // Read after DestroyObject has returned, so the + 1 expected below means the kill is booked
    // during the later frames. The count is compared as a difference, while the score is expected
    // to equal one reward exactly.
    const float kills = ProgresGame::countKillsWholGame;
    float highest = fell.y;
    for (int frame = 0; frame < 600 && game.scene().countTag("Coin") > 0; ++frame) {
        // Sampled before the frame is stepped, because the coin may be gone after it. The highest
        // value is therefore from just before arrival, and the 0.2 added below allows for that
        // last step.
        highest = std::max(highest, game.scene().withTag("Coin").front()->position().y);
        game.frames(1);
    }
    EXPECT_EQ(game.scene().countTag("Coin"), 0u) << "the coin never arrived";
    EXPECT_GE(highest + gap + 0.2f, target.y);
    game.run(3.0);
    EXPECT_EQ(ScoreInGame::scoreInGame, reward);
    EXPECT_EQ(ProgresGame::countKillsWholGame, kills + 1.0f);
    EXPECT_EQ(game.object("TextScoreInGame").ui->text, std::to_string(reward));
}

}  // namespace
}  // namespace hg::game
