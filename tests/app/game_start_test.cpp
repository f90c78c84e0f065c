// The game started as `homeguard` starts it, in an offscreen window: the store
// opens while the window is made, and still the start screen's first frame shows
// the stored choice, and the write of that frame is on disk once the game closes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "app/play.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/store/sqlite_store.hpp"

namespace hg::app {
namespace {
namespace fs = std::filesystem;

struct StoredSound {
    const char* name;
    std::optional<int> stored;  // "bollSound" before the start; none: a first start
    const char* picture;        // the sound switch's picture in the first frame
    int after;                  // "bollSound" once the game has closed
};

const StoredSound kCases[] = {
    {"firstStart", std::nullopt, "sound_on", 1},
    {"soundOff", 0, "sound_off", 0},
    {"soundOn", 1, "sound_on", 1},
};

class GameStart : public ::testing::TestWithParam<StoredSound> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string name = (fs::temp_directory_path() / "homeguard-start-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        options_.store = dir_ / "progress.db";
        options_.scenes = HOMEGUARD_SCENES_DIR;
        options_.seeded = true;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    Options options_;
};

TEST_P(GameStart, TheFirstFrameShowsTheStoredChoiceAndItsWriteIsKept) {
    if (GetParam().stored) SqliteStore(*options_.store).setInt("bollSound", *GetParam().stored);
    {
        std::string error;
        const std::unique_ptr<Game> game = startGame(options_, error);
        ASSERT_TRUE(game) << error;
        game->engine->frame(1.0 / 60.0);
        const GameObject* button = game->engine->scene().find("ButtonSoundScene0");
        ASSERT_TRUE(button && button->ui);
        EXPECT_EQ(button->ui->picture, GetParam().picture);
    }
    const SqliteStore reopened(*options_.store);
    ASSERT_TRUE(reopened.hasKey("bollSound"));
    EXPECT_EQ(reopened.getInt("bollSound"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Stored, GameStart, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StoredSound>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hg::app
