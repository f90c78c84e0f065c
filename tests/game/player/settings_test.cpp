// The player's settings: each button steps its setting, stores it and applies it at
// once; a new launch reads them before the first frame, on the title and in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/player/settings.hpp"
#include "game/defences/lost_run_field.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using Stored = std::map<std::string, StoredValue>;
StoredValue i32(std::int32_t v) { return {StoredType::Int, v, 0.0f}; }

// title() starts a launch on a given store and relaunch() starts the next one on what was left
// there, so a setting seen after relaunch() must have been stored, not just applied.
class SettingsTest : public ::testing::Test {
protected:
    void title(Stored stored = {}) {
        game = std::make_unique<test::TestGame>(std::move(stored));
        game->loadScene(0);
        game->frames(1);
    }
    // The next launch, on the store as this one left it.
    void relaunch() {
        // Copied before title() replaces the game that holds the store.
        Stored kept;
        for (const std::string& key : game->store().keys()) kept[key] = *game->store().get(key);
        title(kept);
    }
    void press(const char* button) { ASSERT_TRUE(game->engine().press(game->object(button))) << button; }
    // Looks the button up with anyObject, so its text can be read while the settings screen is
    // closed and find() gives null for that screen.
    std::string label(const char* button) { return test::anyObject(game->scene(), button)->ui->text.value_or(""); }
    // -1 means the key is not in the store, which differs from a setting stored as 0.
    int stored(const char* key) { return game->store().hasKey(key) ? game->store().getInt(key) : -1; }
    std::unique_ptr<test::TestGame> game;
};

TEST_F(SettingsTest, EachButtonStepsItsSettingStoresItAndSaysWhereItStands) {
    title();
    EXPECT_EQ(game->scene().find("SettingsScreen"), nullptr);
    press("ButtonSettings");
    ASSERT_NE(game->scene().find("SettingsScreen"), nullptr);
    EXPECT_EQ(label("ButtonSettingMusic"), "MUSIC 100 %");
    // Taken at 100 %, so the later check is a ratio and does not depend on how loud the track
    // itself is set.
    const float full = game->object("MusicScene0").audio->volume;
    press("ButtonSettingMusic");  // 100 % wraps round to silence, then climbs
    press("ButtonSettingMusic");
    EXPECT_EQ(label("ButtonSettingMusic"), "MUSIC 25 %");
    // The store holds the number of the step, not the percentage: silence is step 0, so 25 % is
    // step 1.
    EXPECT_EQ(stored("SettingMusic"), 1);
    EXPECT_FLOAT_EQ(game->object("MusicScene0").audio->volume, full * 0.25f) << "applied at once";
    press("ButtonSettingEffects");
    EXPECT_EQ(label("ButtonSettingEffects"), "EFFECTS 0 %");
    press("ButtonSettingShake");
    EXPECT_EQ(label("ButtonSettingShake"), "SCREEN SHAKE OFF");
    EXPECT_FALSE(Settings::screenShake);
    press("ButtonSettingLeftHanded");
    EXPECT_EQ(label("ButtonSettingLeftHanded"), "LEFT-HANDED ON");
    // Read before the press, as the large size is checked as 1.2 times this one.
    const float titleSize = game->object("TitleScene0").ui->fontSize;
    press("ButtonSettingTextSize");
    EXPECT_EQ(label("ButtonSettingTextSize"), "TEXT LARGE");
    EXPECT_FLOAT_EQ(game->object("TitleScene0").ui->fontSize, titleSize * 1.2f);
    press("ButtonCloseSettings");
    EXPECT_EQ(game->scene().find("SettingsScreen"), nullptr);

    // Kept across a restart, read before the first frame of the title and of the game.
    relaunch();
    // No settings screen has been opened in this launch: the size and the labels come from the
    // store alone.
    EXPECT_FLOAT_EQ(game->object("TitleScene0").ui->fontSize, titleSize * 1.2f);
    EXPECT_EQ(label("ButtonSettingMusic"), "MUSIC 25 %");
    EXPECT_EQ(label("ButtonSettingShake"), "SCREEN SHAKE OFF");
    press("ButtonPlay");
    game->frames(1);
    ASSERT_EQ(game->engine().sceneIndex(), 1);
    const GameObject& wall = game->object("ButtonBuyBarrier");
    EXPECT_EQ(wall.ui->anchor.x, 0.0f) << "the weapon column at the left edge";
    EXPECT_EQ(wall.ui->position.x, 70.0f);
    const GameObject& effect = game->object("APStartMissile");
    ASSERT_TRUE(effect.audio);
    EXPECT_EQ(effect.audio->volume, 0.0f) << "effects at 0 %";
    // Music was left at 25 %, so it must still be heard here; effects at 0 % must not silence it
    // as well.
    EXPECT_GT(game->object("GameMusic").audio->volume, 0.0f);

    // Screen shake off: a blast or a boss leaves the view still.
    game->call("Main Camera", "TestShakeCamera", "ActiveButtonShakeCamera");
    // The shake is an animation on the camera, so with the setting off the call must leave nothing
    // playing.
    EXPECT_TRUE(game->object("Main Camera").animator->playing.empty());
}

TEST_F(SettingsTest, HintsTurnedBackOnAreAllNewAgain) {
    // 127 has its seven lowest bits set, one for each hint already seen, so without a reset no
    // hint would come up in the run below.
    title({{"HintsSeen", i32(127)}, {"SettingHints", i32(0)}});
    press("ButtonSettings");
    EXPECT_EQ(label("ButtonSettingHints"), "HINTS OFF");
    press("ButtonSettingHints");
    EXPECT_EQ(label("ButtonSettingHints"), "HINTS ON");
    EXPECT_EQ(stored("SettingHints"), 1);
    // Turning hints on removes the key altogether, while turning them off and on is itself kept in
    // SettingHints.
    EXPECT_EQ(stored("HintsSeen"), -1);
    press("ButtonCloseSettings");
    press("ButtonPlay");
    game->frames(3);
    EXPECT_NE(game->scene().find("HintCard"), nullptr) << "the first run's hint, shown again";
}

// A value past either end is held to the nearest step: 99 reads as the highest music step, -3 as
// silence and 7 as the largest text. The labels are read right after launch, with no button
// pressed.
TEST_F(SettingsTest, StoredValuesOutOfRangeAreHeldToTheirSteps) {
    title({{"SettingMusic", i32(99)}, {"SettingEffects", i32(-3)}, {"SettingTextSize", i32(7)}});
    EXPECT_EQ(label("ButtonSettingMusic"), "MUSIC 100 %");
    EXPECT_EQ(label("ButtonSettingEffects"), "EFFECTS 0 %");
    EXPECT_EQ(label("ButtonSettingTextSize"), "TEXT LARGE");
}

}  // namespace
}  // namespace hg::game
