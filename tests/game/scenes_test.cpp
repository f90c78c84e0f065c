// Every scene of the game loads, and every template of it can be created and run.
#include <gtest/gtest.h>

#include "support/test_game.hpp"

namespace hg::test {
namespace {

class GameScenes : public ::testing::TestWithParam<int> {};

TEST_P(GameScenes, LoadAndRunWithEveryTemplateInstantiated) {
    TestGame game;
    ASSERT_NO_THROW(game.loadScene(GetParam()));
    game.frames(2);
    std::vector<std::string> names;
    for (const GameObject* t : game.scene().templates()) names.push_back(t->name());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NO_THROW(game.instantiate(name, {0.0f, 2.0f, 0.0f}));
        game.frames(3);
    }
    game.run(2.0);
    EXPECT_EQ(game.engine().sceneIndex(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameScenes, ::testing::Values(0, 1));

}  // namespace
}  // namespace hg::test
