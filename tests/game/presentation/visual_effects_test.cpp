/*
 * Exercises three visual behaviours set up by one scene text: a sprite whose colour pulses, an
 * object that drops blood spots and plays damage clips, and a camera whose animator shakes. Each
 * test loads that scene into its own game, then either samples the state frame by frame or calls a
 * handler and inspects what it left in the scene, the audio record or the animator. The pulse and
 * the start stamp of the animation are both read against game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/presentation/blink.hpp"
#include "game/presentation/spot_blood.hpp"
#include "game/presentation/test_shake_camera.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

constexpr const char* kEffectsScene = R"({
  "objects": [
    {"name": "Pulse", "sprite": {"color": "#00ff00"}, "behaviours": {"Blink": {}}},
    {"name": "Splatter", "position": [1.5, -2, 0],
     "behaviours": {"SpotBlood": {"SpotBloodObj": "@Spot", "AudioSoureceMy": "Speaker",
                                  "effectDamadeZombie": ["splatA", "splatB"]}}},
    {"name": "Speaker", "audio": {}},
    {"name": "Camera", "camera": {}, "behaviours": {"TestShakeCamera": {"StartShakeCamera": "ShakeCamera"}}}
  ],
  "templates": [{"name": "Spot", "sprite": {"color": "#800000"}}]
})";

// Red blended towards white and back, following game time: green and blue move
// together, red stays full, and a pause freezes the colour.
TEST(Blink, PulsesRedToWhiteOnGameTimeAndFreezesWhenPaused) {
    test::TestGame game;
    game.loadText(kEffectsScene);
    std::set<int> shades;
    for (int i = 0; i < 63; ++i) {
        game.frames(1);
        const Color c = game.object("Pulse").sprite->color;
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(c.a, 1.0f);
        // The shade is |sin(3t)|, which falls back to 0 every pi / 3, about 1.05 s.
        EXPECT_NEAR(c.g, std::abs(std::sin(3.0 * game.engine().gameTime())), 1e-5);
        // Sorts the shade into tenths, 0.57 into 5. Shades below 1 fill buckets 0 to 9 and only a
        // full 1.0 gives 10, so ten different buckets need nearly the whole range.
        shades.insert(static_cast<int>(c.g * 10.0f));
    }
    EXPECT_GE(shades.size(), 10u) << "one pulse in about a second should pass through every shade";

    game.engine().setTimeScale(0.0f);
    const Color frozen = game.object("Pulse").sprite->color;
    game.frames(30);
    EXPECT_EQ(game.object("Pulse").sprite->color, frozen);
}

TEST(SpotBlood, DropsASpotWhereItStands) {
    test::TestGame game;
    game.loadText(kEffectsScene);
    game.frames(1);
    game.call("Splatter", "SpotBlood", "SpawnSpotBlood");
    game.call("Splatter", "SpotBlood", "SpawnSpotBlood");
    const auto spots = game.scene().objects();
    int found = 0;
    for (Handle h : spots) {
        GameObject* o = game.scene().get(h);
        // rfind at position 0 tests for a prefix, so a copy whose name has a suffix still counts,
        // while the template itself is left out.
        if (o && o->name().rfind("Spot", 0) == 0 && !o->isTemplate()) {
            ++found;
            EXPECT_EQ(o->position(), (Vec3{1.5f, -2.0f, 0.0f}));
            EXPECT_EQ(o->rotation(), 0.0f);
        }
    }
    EXPECT_EQ(found, 2);
}

TEST(SpotBlood, PlaysEveryClipOfItsListOnTheSpeaker) {
    test::TestGame game({}, 5);
    game.loadText(kEffectsScene);
    game.frames(1);
    std::set<std::string> heard;
    for (int i = 0; i < 50; ++i) {
        game.audio().clear();
        game.call("Splatter", "SpotBlood", "PlayEffectDamageZombie");
        ASSERT_EQ(game.audio().played().size(), 1u);
        const auto& blood = game.behaviour<SpotBlood>("Splatter");
        // audioId is read after the call because the call draws it; at() throws if the index lies
        // outside the list.
        EXPECT_EQ(game.audio().played().front().clip, blood.effectDamadeZombie.at(static_cast<std::size_t>(blood.audioId)));
        heard.insert(game.audio().played().front().clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"splatA", "splatB"}));
}

// Each boss entering restarts the shake from its beginning.
TEST(TestShakeCamera, EveryCallPlaysTheShakeFromTheStart) {
    test::TestGame game;
    game.loadText(kEffectsScene);
    game.frames(1);
    game.call("Camera", "TestShakeCamera", "ActiveButtonShakeCamera");
    const double first = game.object("Camera").animator->playingSince.game;
    EXPECT_EQ(game.object("Camera").animator->playing, "ShakeCamera");
    // Game time has to advance between the calls, or a restarted shake would carry the same start
    // time as one still running.
    game.frames(10);
    game.call("Camera", "TestShakeCamera", "ActiveButtonShakeCamera");
    EXPECT_GT(game.object("Camera").animator->playingSince.game, first);
}

}  // namespace
}  // namespace hg::game
