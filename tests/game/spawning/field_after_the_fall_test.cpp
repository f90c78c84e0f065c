// Behind the game-over screen the field rests: once the home has fallen no enemy
// joins it, so a phone left on that screen for hours spends nothing on a growing crowd.
#include <gtest/gtest.h>

#include <string>

#include "game/scene_names.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine.hpp"
#include "support/test_game.hpp"

namespace hg::test {
namespace {

std::size_t enemies(Scene& scene) {
    std::size_t n = 0;
    for (const char* tag : {game::tags::FirstZombie, game::tags::FastSecondZombie, game::tags::ArmoredThirdZombie,
                            game::tags::ShotFourthZombie, game::tags::BombFivsZombie, game::tags::BossFirst,
                            game::tags::BossSecond, game::tags::BossThird, game::tags::BombBossFourth})
        n += scene.countTag(tag);
    return n;
}

TEST(FieldAfterTheFall, NoEnemyJoinsOnceTheHomeHasFallen) {
    TestGame game;
    game.loadScene(1);
    game.frames(2);
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    int seconds = 0;
    while (game.scene().countTag(game::tags::Home) > 0 && seconds < 600) {
        game.run(1.0);
        ++seconds;
    }
    ASSERT_EQ(game.scene().countTag(game::tags::Home), 0u) << "nobody defends the home: it falls";
    const std::size_t atTheFall = enemies(game.scene());
    std::size_t most = atTheFall;
    // Ten minutes on the game-over screen, the spawners' intervals many times over.
    for (int minute = 0; minute < 10; ++minute) {
        game.run(60.0);
        most = std::max(most, enemies(game.scene()));
    }
    EXPECT_LE(most, atTheFall) << "enemies joined the field behind the game-over screen";
}

}  // namespace
}  // namespace hg::test
