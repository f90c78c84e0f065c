// A crowd of a few hundred walkers pressed for a long time against the barrier or
// the home of the game scene: the wall holds it. No walker ever stands inside a
// wall, none sinks into a wall or into another walker by more than a sliver, so the
// crowd keeps its shape however hard the rows behind push.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/base/random.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

struct CrowdCase {
    const char* name;
    bool barrier;   // a barrier stands in front of the home
    bool bites;     // the barrier bites back: the front row falls and the rows behind surge on
    int basic;      // basic walkers
    int armoured;   // armoured walkers, heavier: they push the rows in front harder
};

struct Wall {
    float x0, x1, y0, y1;
};

Wall wallOf(const GameObject& o) {
    const Vec3 p = o.position();
    const Vec2 half{o.body->size.x * 0.5f, o.body->size.y * 0.5f};
    return {p.x - half.x, p.x + half.x, p.y - half.y, p.y + half.y};
}

// How far a circle reaches into a box (negative: it stays clear), and whether its
// centre is inside the box.
float sunk(const Wall& w, Vec2 c, float radius) {
    const float dx = std::max({w.x0 - c.x, 0.0f, c.x - w.x1});
    const float dy = std::max({w.y0 - c.y, 0.0f, c.y - w.y1});
    return radius - std::hypot(dx, dy);
}
bool inside(const Wall& w, Vec2 c) { return c.x > w.x0 && c.x < w.x1 && c.y > w.y0 && c.y < w.y1; }

struct Walker {
    Vec2 at;
    float radius;
};

// A tenth of a unit is an eighth of a walker's drawing: a wall that gives way by
// less does not show it. Half a basic walker's radius into another is where two
// walkers begin to read as one.
constexpr float kSliver = 0.1f;
constexpr float kHalfARadius = 0.175f;

class CrowdAtTheWalls : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(CrowdAtTheWalls, HoldItsShapeAndLetNoWalkerThrough) {
    const CrowdCase c = GetParam();
    // Walls that never fall.
    std::map<std::string, StoredValue> stored{{"SaveHealthHomeUp", {StoredType::Int, 1000000000, 0.0f}},
                                              {"SaveHealthBarrier", {StoredType::Int, 1000000000, 0.0f}}};
    if (!c.bites) stored["SaveDamageBarrier"] = {StoredType::Int, 0, 0.0f};
    test::TestGame game(stored, 7);
    game.loadScene(1);
    game.frames(2);
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    // The crowd is the test's alone: the timed spawners would drop walkers into it.
    for (const char* spawner : {"SpawnFirstZombie", "SpawnArmoredThirdZombie"})
        game.object("Spawner").behaviour(spawner)->setEnabled(false);
    if (c.barrier) game.call("BarrierSpawner", "SpawnBarrier", "SpawnBarrierFirst");
    game.run(1.5);
    std::vector<Wall> walls{wallOf(*game.scene().withTag("Home").at(0))};
    if (c.barrier) walls.push_back(wallOf(*game.scene().withTag("Barrier").at(0)));

    // Rows from mid-field up, walkers a hand apart and kinds shuffled, so the crowd
    // arrives as one block and the rows behind keep pressing the front row.
    Random random(11);
    std::vector<const char*> kinds(static_cast<std::size_t>(c.basic), "FirstZombie");
    kinds.insert(kinds.end(), static_cast<std::size_t>(c.armoured), "ArmoredThirdZombie");
    for (std::size_t i = 0; i < kinds.size(); ++i) std::swap(kinds[i], kinds[i + random.rangeInt(int(kinds.size() - i))]);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const float x = -3.0f + 0.95f * static_cast<float>(i % 7) + random.range(-0.05f, 0.05f);
        const float y = 0.95f * static_cast<float>(i / 7);
        game.instantiate(kinds[i], {x, y, 0.0f});
    }

    float deepestInWall = 0.0f;
    float deepestInWalker = 0.0f;
    int pressing = 0;
    std::vector<Walker> walkers;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        game.frames(1);
        walkers.clear();
        for (const char* tag : {"FirstZombie", "ArmoredThirdZombie"})
            for (GameObject* o : game.scene().withTag(tag))
                if (o->body && !o->body->trigger) walkers.push_back({{o->position().x, o->position().y}, o->body->radius});
        int touching = 0;
        for (const Walker& w : walkers)
            for (const Wall& wall : walls) {
                ASSERT_FALSE(inside(wall, w.at))
                    << "a walker at (" << w.at.x << ", " << w.at.y << ") is inside a wall, frame " << frame;
                const float s = sunk(wall, w.at, w.radius);
                deepestInWall = std::max(deepestInWall, s);
                if (s > -0.02f) ++touching;
            }
        pressing = std::max(pressing, touching);
        if (frame % 10 != 0) continue;
        for (std::size_t i = 0; i < walkers.size(); ++i)
            for (std::size_t j = i + 1; j < walkers.size(); ++j) {
                const float d = std::hypot(walkers[i].at.x - walkers[j].at.x, walkers[i].at.y - walkers[j].at.y);
                deepestInWalker = std::max(deepestInWalker, walkers[i].radius + walkers[j].radius - d);
            }
    }
    EXPECT_GE(pressing, 8) << "the crowd never pressed against the wall";
    EXPECT_LT(deepestInWall, kSliver);
    EXPECT_LT(deepestInWalker, kHalfARadius);
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdAtTheWalls,
                         ::testing::Values(CrowdCase{"BasicAtTheBarrier", true, false, 250, 0},
                                           CrowdCase{"MixedAtTheBarrier", true, false, 180, 70},
                                           CrowdCase{"MixedAtABitingBarrier", true, true, 180, 70},
                                           CrowdCase{"BasicAtTheHome", false, false, 250, 0},
                                           CrowdCase{"MixedAtTheHome", false, false, 180, 70}),
                         [](const auto& c) { return std::string(c.param.name); });

// Two minutes of the game scene's own spawns against a home that never falls, with
// nobody firing: the crowd at the door grows to fifty and pushes its outer walkers
// sideways. The field's walls keep every one of them on the screen and above the
// home's foot, where the gun reaches it: none walks off past the home's ends, out
// of play yet still counted by the top-up.
TEST(FieldWalls, KeepEveryWalkerOfALongUnshotCrowdOnTheField) {
    test::TestGame game({{"SaveHealthHomeUp", {StoredType::Int, 1000000000, 0.0f}}}, 5);
    game.loadScene(1);
    game.frames(2);
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    const Wall home = wallOf(*game.scene().withTag("Home").at(0));
    const float side = game.engine().screenToWorld({0.0f, 0.0f}).x;
    std::size_t most = 0;
    for (int second = 0; second < 120; ++second) {
        game.run(1.0);
        const std::vector<GameObject*> walkers = game.scene().withTag("FirstZombie");
        most = std::max(most, walkers.size());
        for (const GameObject* w : walkers) {
            const Vec3 at = w->position();
            ASSERT_GT(at.y, home.y0) << "a walker slipped past the home to (" << at.x << ", " << at.y << "), second " << second;
            ASSERT_LT(std::abs(at.x), -side) << "a walker left the screen at (" << at.x << ", " << at.y << "), second " << second;
        }
    }
    EXPECT_GE(most, 40u) << "the crowd never grew";
}

}  // namespace
}  // namespace hg::game
