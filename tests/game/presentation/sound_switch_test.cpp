#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "game/presentation/sound_switch.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

// OnOffSound shows its picture on two images; OnOffSound1 on the image of its own object.
std::string switchScene(const std::string& cls, int changed) {
    const std::string two = R"("OnOffSound": {"changed": )" + std::to_string(changed) +
                            R"(, "OnSound": "SoundOn", "OffSound": "SoundOff",
                               "ImegeStartScene": "StartImage", "ImageGameScene": "GameImage"})";
    const std::string one = R"("OnOffSound1": {"changed": )" + std::to_string(changed) +
                            R"(, "OnSound": "SoundOn", "OffSound": "SoundOff"})";
    return R"({
      "mixer": {"exposed": "MasterVolum"},
      "objects": [
        {"name": "StartImage", "ui": {"image": true, "picture": "none"}},
        {"name": "GameImage", "ui": {"image": true, "picture": "none"}},
        {"name": "Switch", "ui": {"image": true, "button": true, "picture": "none"},
         "behaviours": {)" + (cls == "OnOffSound" ? two : one) + R"(}}
      ]
    })";
}

struct SwitchCase {
    const char* name;
    std::optional<int> stored;  // "bollSound" before the scene loads
    int changed;                // the scene value
    bool soundOn;               // what the game starts with
};

const SwitchCase kSwitchCases[] = {
    {"StoredOnStartsOn", 1, 0, true},
    {"StoredOffStartsMuted", 0, 1, false},
    {"NothingStoredSceneOn", std::nullopt, 1, true},
    {"NothingStoredSceneOff", std::nullopt, 0, false},
    {"NothingStoredSceneOtherValueIsOff", std::nullopt, 7, false},
};

class SoundSwitch : public ::testing::TestWithParam<std::tuple<const char*, SwitchCase>> {
protected:
    void expectState(test::TestGame& game, bool soundOn) {
        float db = 1.0f;
        ASSERT_TRUE(game.engine().mixer().getFloat("MasterVolum", db));
        EXPECT_EQ(db, soundOn ? 0.0f : -80.0f);
        EXPECT_EQ(game.audio().masterVolume(), soundOn ? 1.0f : 0.0f);
        ASSERT_TRUE(game.store().hasKey("bollSound"));
        EXPECT_EQ(game.store().getInt("bollSound"), soundOn ? 1 : 0);
        const std::string picture = soundOn ? "SoundOn" : "SoundOff";
        if (std::string(std::get<0>(GetParam())) == "OnOffSound") {
            EXPECT_EQ(game.object("StartImage").ui->picture, picture);
            EXPECT_EQ(game.object("GameImage").ui->picture, picture);
        } else {
            EXPECT_EQ(game.object("Switch").ui->picture, picture);
        }
    }
};

// The flag starts as the inverse of the stored choice and the first frame's toggle
// applies the choice itself; each press flips it, two presses come back.
TEST_P(SoundSwitch, StartsWithTheStoredChoiceAndTogglesOnEachPress) {
    const auto& [cls, c] = GetParam();
    std::map<std::string, StoredValue> stored;
    if (c.stored) stored["bollSound"] = StoredValue{StoredType::Int, *c.stored, 0.0f};
    test::TestGame game(stored);
    game.loadText(switchScene(cls, c.changed));
    game.frames(1);
    expectState(game, c.soundOn);

    game.call("Switch", cls, "OnOffPlaySound");
    expectState(game, !c.soundOn);
    game.call("Switch", cls, "OnOffPlaySound");
    expectState(game, c.soundOn);
}

INSTANTIATE_TEST_SUITE_P(BothSwitches, SoundSwitch,
                         ::testing::Combine(::testing::Values("OnOffSound", "OnOffSound1"),
                                            ::testing::ValuesIn(kSwitchCases)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

// The choice outlives the scene: the next load of a scene with the other switch
// class reads the key afresh and starts muted.
TEST(SoundSwitchAcrossScenes, AMuteCarriesIntoTheNextScene) {
    test::TestGame game({{"bollSound", StoredValue{StoredType::Int, 1, 0.0f}}});
    game.loadText(switchScene("OnOffSound1", 1));
    game.frames(1);
    game.call("Switch", "OnOffSound1", "OnOffPlaySound");
    game.loadText(switchScene("OnOffSound", 1));
    game.frames(1);
    float db = 0.0f;
    ASSERT_TRUE(game.engine().mixer().getFloat("MasterVolum", db));
    EXPECT_EQ(db, -80.0f);
    EXPECT_EQ(game.object("GameImage").ui->picture, "SoundOff");
}

// PLAY swaps the title's switch for the game's: it stays where the thumb found it.
TEST(SoundSwitchAcrossScenes, StandsInOnePlaceOnTheTitleAndInTheGame) {
    test::TestGame game;
    game.loadScene(0);
    game.frames(1);
    const UiPart title = *game.object("ButtonSoundScene0").ui;
    game.loadScene(1);
    game.frames(1);
    const UiPart inGame = *game.object("ButtonSound").ui;
    EXPECT_EQ(title.anchor, inGame.anchor);
    EXPECT_EQ(title.position, inGame.position);
    EXPECT_EQ(title.size, inGame.size);
}

}  // namespace
}  // namespace hg::game
