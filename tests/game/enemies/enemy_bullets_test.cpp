/*
 * Checks how enemy bullets fly, what removes them and how far out they are dropped. A flight test
 * spawns a bullet by template name, reaches its behaviour through the handle to set speed and
 * direction, runs game time and looks the handle up again, where null means the bullet is gone.
 * The impact cases keep the template's speed of 0, so the overlap at the spawn point decides the
 * result.
 */
#include "game/enemies/enemy_bullets.hpp"

#include <gtest/gtest.h>

#include "game/enemies/enemy_field.hpp"

namespace hg::game {
namespace {

struct FlightCase {
    const char* name;
    const char* tpl;
    float speed;
    Vec2 dir;
};

class Flight : public EnemyField, public ::testing::WithParamInterface<FlightCase> {};

// The direction's length counts as extra speed. For LongDirFliesFaster, speed 1 and dir (3, -4)
// take the bullet from (1, 2) to (4, -2) in one second; a normalised direction would end at (1.6,
// 1.2).
TEST_P(Flight, MovesBySpeedTimesDirEveryStepWithoutNormalising) {
    const FlightCase c = GetParam();
    const Handle b = spawn(c.tpl, {1.0f, 2.0f, 0});
    // The cast is unchecked and relies on the bullet behaviour being the first one on the
    // template; both bullet kinds are reached through the same base.
    auto& bullet = static_cast<EnemyBullet&>(*live(b)->behaviours().front());
    bullet.speed = c.speed;
    bullet.dir = c.dir;
    game.run(1.0);  // 50 steps of 0.02 s
    EXPECT_NEAR(live(b)->position().x, 1.0f + c.speed * c.dir.x, 1e-3f);
    EXPECT_NEAR(live(b)->position().y, 2.0f + c.speed * c.dir.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Flight,
                         ::testing::Values(FlightCase{"StraightDown", "EnemyBullet", 3.0f, {0.0f, -1.0f}},
                                           FlightCase{"LongDirFliesFaster", "EnemyBullet", 1.0f, {3.0f, -4.0f}},
                                           FlightCase{"BossShotSideways", "BossBullet", 0.5f, {-2.0f, 0.0f}}),
                         [](const auto& c) { return std::string(c.param.name); });

struct ImpactCase {
    const char* tpl;   // the bullet
    const char* other;
    bool removed;
};

class Impact : public EnemyField, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impact, VanishesOnADefenceAndFliesThroughAnythingElse) {
    const ImpactCase c = GetParam();
    spawn(c.other, {0, 0, 0});
    // Spawned 0.1 above the other object's centre, the bullet already overlaps it: even two
    // circles of radius 0.1 touch up to 0.2 apart.
    const Handle b = spawn(c.tpl, {0, 0.1f, 0});
    game.frames(3);
    EXPECT_EQ(live(b) == nullptr, c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, Impact,
    ::testing::Values(ImpactCase{"EnemyBullet", "Home", true}, ImpactCase{"EnemyBullet", "Barrier", true},
                      ImpactCase{"EnemyBullet", "Cliner", true}, ImpactCase{"EnemyBullet", "Tower", true},
                      ImpactCase{"BossBullet", "Home", true}, ImpactCase{"BossBullet", "Tower", true},
                      ImpactCase{"EnemyBullet", "FirstZombie", false},
                      ImpactCase{"EnemyBullet", "ShotFourthZombie", false},
                      ImpactCase{"EnemyBullet", "Bullet", false}, ImpactCase{"EnemyBullet", "EnemyBullet", false},
                      ImpactCase{"BossBullet", "BombFivsZombie", false}),
    [](const auto& c) { return std::string(c.param.tpl) + "On" + c.param.other; });

struct MissCase {
    const char* name;
    Vec2 dir;
};

class Miss : public EnemyField, public ::testing::WithParamInterface<MissCase> {};

TEST_P(Miss, ABulletThatMissesEverythingIsGoneWellOutsideTheFieldNotBefore) {
    const Handle b = spawn("EnemyBullet", {0, 0, 0});
    auto& bullet = static_cast<EnemyBullet&>(*live(b)->behaviours().front());
    bullet.speed = 10.0f;
    bullet.dir = GetParam().dir;
    game.run(1.1);  // 11 units out: still inside the 12 the template allows
    ASSERT_NE(live(b), nullptr);
    // Another 0.2 s at speed 10 makes 13 units in all, past the bound of 12.
    game.run(0.2);
    EXPECT_EQ(live(b), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Directions, Miss,
                         ::testing::Values(MissCase{"Down", {0.0f, -1.0f}}, MissCase{"Up", {0.0f, 1.0f}},
                                           MissCase{"Sideways", {1.0f, 0.0f}}),
                         [](const auto& c) { return std::string(c.param.name); });

// A template that leaves the field's bound out sets none: the bullet flies on as
// far as it goes, rather than being dropped at its first step.
TEST_F(EnemyField, ABulletWithoutAFieldBoundFliesOnWithoutEnd) {
    for (const char* tpl : {"EnemyBullet", "BossBullet"}) {
        SCOPED_TRACE(tpl);
        const Handle b = spawn(tpl, {0, 0, 0});
        auto& bullet = static_cast<EnemyBullet&>(*live(b)->behaviours().front());
        // Zero stands for no bound here. At speed 20 the bullet covers 60 units in 3 s, five times
        // the template's 12, so a bound still in force would have removed it.
        bullet.outsideField = 0.0f;
        bullet.speed = 20.0f;
        bullet.dir = {0.0f, -1.0f};
        game.run(3.0);
        ASSERT_NE(live(b), nullptr);
        EXPECT_NEAR(live(b)->position().y, -60.0f, 1e-2f);
    }
}

}  // namespace
}  // namespace hg::game
