// A store that holds progress but cannot be written: the game starts on the
// progress it holds, tells the player once that nothing more is saved, and never
// writes over the file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "game/economy/score_in_game.hpp"
#include "game/economy/score_in_wasted.hpp"
#include "game/game_registry.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/store/sqlite_store.hpp"
#include "support/hostile_disk.hpp"

namespace hg {
namespace {
namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Refusal {
    const char* name;
    // Makes the disk refuse writes to the store at `path` until the returned guard goes.
    std::function<std::shared_ptr<void>(const fs::path& path)> refuse;
};

const Refusal kRefusals[] = {
    {"readOnlyFile", [](const fs::path& p) { return std::make_shared<test::HostileDisk>(std::set{p}, std::set<fs::path>{}); }},
    {"unwritableFolder",
     [](const fs::path& p) { return std::make_shared<test::HostileDisk>(std::set<fs::path>{}, std::set{p.parent_path()}); }},
    // Not a byte more: no file grows and no new file (the log) can be made.
    {"fullDiskAtStart",
     [](const fs::path& p) {
         struct Full {
             explicit Full(const fs::path& folder) : limit(0), disk({}, {folder}, true) {}
             test::FileSizeLimit limit;
             test::HostileDisk disk;
         };
         return std::make_shared<Full>(p.parent_path());
     }},
};

class UnwritableStore : public ::testing::TestWithParam<Refusal> {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "homeguard-unwritable-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        path_ = dir_ / "progress.db";
        SqliteStore stored(path_);
        stored.setInt("SaveScoreInUp", kBanked);
        stored.setInt("SaveHighScoreInWasted", kBest);
        stored.commit();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static constexpr int kBanked = 250;
    static constexpr int kBest = 900;
    fs::path dir_;
    fs::path path_;
};

TEST_P(UnwritableStore, TheGameStartsOnTheStoredProgressAndSaysItWillNotBeSaved) {
    const std::string before = bytesOf(path_);
    {
        const auto refused = GetParam().refuse(path_);
        SqliteStore store(path_);
        Registry registry;
        game::registerGame(registry);
        HeadlessBackend backend;
        HouseAds ads;
        Engine engine({.registry = &registry, .store = &store, .backend = &backend, .ads = &ads,
                       .scenesDir = HOMEGUARD_SCENES_DIR});
        engine.loadSceneNow(1);
        engine.frame(1.0 / 60.0);
        EXPECT_EQ(game::ScoreInGame::scoreInUp, kBanked) << "the banked score is the stored one";
        GameObject* manager = engine.scene().find("GameManagerScore");
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->get<game::ScoreInWasted>()->highScoreInWasted, kBest);

        // A kill banks score: the game plays on in memory.
        const ClassInfo& score = *registry.find("ScoreInGame");
        engine.dispatch([&] { engine.scene().call(*manager, score, *score.handler("OnDeathFirstZombieEvent")); });
        EXPECT_GT(engine.store().getInt("SaveScoreInUp"), kBanked);
        EXPECT_FALSE(store.onDisk());
        ASSERT_EQ(backend.notices().size(), 1u);
        EXPECT_NE(backend.notices()[0].find("nothing from now on is saved until the game is started again"),
                  std::string::npos)
            << backend.notices()[0];
    }
    EXPECT_EQ(bytesOf(path_), before) << "the file is never written over";
    SqliteStore reopened(path_);
    EXPECT_TRUE(reopened.onDisk());
    EXPECT_EQ(reopened.getInt("SaveScoreInUp"), kBanked);
    EXPECT_EQ(reopened.getInt("SaveHighScoreInWasted"), kBest);
}

INSTANTIATE_TEST_SUITE_P(Store, UnwritableStore, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg
