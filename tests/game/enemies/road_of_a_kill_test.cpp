// The game scene from the first spawn to a counted kill: a basic zombie enters the
// enemy lane, a held finger over it shoots it down, and the kill runs through the
// sounds, the blood, the coin, the score, the kill count and the removal, in order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/defences/home.hpp"
#include "game/economy/score_in_game.hpp"
#include "support/test_game.hpp"
#include "game/spawning/spawn_lanes.hpp"
#include "game/spawning/timed_spawners.hpp"

namespace hg::game {
namespace {

class RoadOfAKill : public ::testing::Test {
protected:
    RoadOfAKill() {
        game.engine().loadSceneNow(1);
        game.frames(1);
        game.call("GameManagerStartScene", "StartScene", "ActiveButtonStartScene");
    }
    std::size_t count(const char* tag) { return game.engine().scene().countTag(tag); }
    void stopSpawning() {
        GameObject& s = game.object("Spawner");
        game.engine().dispatch([&] { s.get<SpawnFirstZombie>()->setEnabled(false); });
    }
    // The finger held under `x`, on the gun's row.
    void holdFingerAt(float x) { game.engine().touchDown(game.engine().worldToScreen({x, -4.9f, 0.0f})); }

    test::TestGame game;
};

TEST_F(RoadOfAKill, AtTheStartOnlyBasicZombiesComeInTheEnemyLane) {
    GameObject& s = game.object("Spawner");
    EXPECT_TRUE(s.get<SpawnFirstZombie>()->enabled());
    EXPECT_FALSE(s.get<SpawnArmoredThirdZombie>()->enabled());
    game.frames(30 * 60);
    EXPECT_GE(count("FirstZombie"), 5u);
    EXPECT_EQ(count("ArmoredThirdZombie"), 0u);
    for (const GameObject* z : game.engine().scene().withTag("FirstZombie")) {
        EXPECT_GE(z->position().x, RangeSpawnEnemy::minX);
        EXPECT_LE(z->position().x, RangeSpawnEnemy::maxX);
    }
}

// One step of the road: a trace line it must match, in order after the previous one.
struct Step {
    const char* what;
    std::function<bool(const Json&)> is;
};

TEST_F(RoadOfAKill, AHeldFingerKillsTheFirstZombieAndTheKillRunsInOrder) {
    for (int f = 0; f < 600 && count("FirstZombie") == 0; ++f) game.frames(1);
    const auto zombies = game.engine().scene().withTag("FirstZombie");
    ASSERT_EQ(zombies.size(), 1u);
    const auto id = zombies[0]->handle().index;
    game.engine().touchDown(game.engine().worldToScreen({zombies[0]->position().x, -4.0f, 0.0f}));
    game.frames(8 * 60);
    game.engine().touchUp();

    EXPECT_GE(game.store().getFloat("SaveCountKillsWholGame"), 1.0f);
    EXPECT_GE(ScoreInGame::scoreInGame, 10);
    // The top-up keeps three basic zombies coming after the kill.
    EXPECT_GE(count("FirstZombie"), 2u);

    auto is = [](const char* ev, std::function<bool(const Json&)> more = {}) {
        return [ev, more](const Json& j) { return j["ev"] == ev && (!more || more(j)); };
    };
    auto field = [](const char* key, const char* value) {
        return [key, value](const Json& j) { return j.contains(key) && j[key] == value; };
    };
    const std::vector<Step> road = {
        {"the bullet is created", is("create", field("tag", "Bullet"))},
        {"the hit sound", is("sound", field("object", "ZombieHitSource"))},
        {"the blood spot", is("create", field("name", "BloodSpot"))},
        {"the coin is asked for", is("call", field("handler", "OnSpawnCoinZombie"))},
        {"the coin", is("create", field("tag", "Coin"))},
        {"the death sound", is("sound", field("object", "ZombieDeathSource"))},
        {"the score handler", is("call", field("handler", "OnDeathFirstZombieEvent"))},
        {"the banked score is stored", is("store", field("key", "SaveScoreInUp"))},
        {"the kill count handler", is("call", field("handler", "OnDeathEnemyEvent"))},
        {"the kill count is stored", is("store", field("key", "SaveCountKillsWholGame"))},
        {"the zombie is removed", is("remove", [id](const Json& j) { return j["id"] == id && j["tag"] == "FirstZombie"; })},
    };
    const std::vector<Json> trace = game.trace({"create", "remove", "sound", "call", "store"});
    std::size_t at = 0;
    for (const Step& step : road) {
        while (at < trace.size() && !step.is(trace[at])) ++at;
        ASSERT_LT(at, trace.size()) << "missing, or out of order: " << step.what;
        ++at;
    }
}

class AtTheDoor : public RoadOfAKill, public ::testing::WithParamInterface<const char*> {};

TEST_P(AtTheDoor, AZombieBitingTheHomeIsShotDown) {
    stopSpawning();
    const Handle z = game.instantiate(std::string("@") + GetParam(), {1.5f, -3.0f, 0.0f}).handle();
    // It walks down to the home and stands there biting.
    game.run(4.0);
    ASSERT_NE(game.engine().scene().get(z), nullptr);
    EXPECT_LT(game.engine().scene().get(z)->position().y, -4.3f);
    EXPECT_LT(game.object("Home").get<HomeAttack>()->_healthNow, HomeAttack::health);
    holdFingerAt(1.5f);
    game.run(4.0);
    EXPECT_EQ(game.engine().scene().get(z), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Walkers, AtTheDoor, ::testing::Values("FirstZombie", "ArmoredThirdZombie"),
                         [](const auto& test) { return std::string(test.param); });

class HighKill : public RoadOfAKill, public ::testing::WithParamInterface<const char*> {};

TEST_P(HighKill, EveryCoinIsSeenFlyingToTheScore) {
    stopSpawning();
    // Walking in from above the screen into a held stream of bullets: the kill comes
    // at the highest point the gun reaches.
    game.instantiate(std::string("@") + GetParam(), {0.0f, 7.0f, 0.0f});
    holdFingerAt(0.0f);
    std::map<std::uint32_t, float> firstY, topY;
    int coins = 0;
    for (int f = 0; f < 12 * 60; ++f) {
        game.frames(1);
        for (const GameObject* c : game.engine().scene().withTag("Coin")) {
            const auto [at, isNew] = firstY.emplace(c->handle().index, c->position().y);
            coins += isNew;
            topY[c->handle().index] = std::max(topY[c->handle().index], c->position().y);
        }
    }
    ASSERT_GE(coins, 1);
    for (const auto& [id, y] : firstY) EXPECT_GT(topY[id] - y, 0.2f) << "a coin born at y " << y;
}

INSTANTIATE_TEST_SUITE_P(Walkers, HighKill, ::testing::Values("FirstZombie", "ArmoredThirdZombie"),
                         [](const auto& test) { return std::string(test.param); });

}  // namespace
}  // namespace hg::game
