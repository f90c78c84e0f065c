/*
 * Tests the flying gift in a JSON scene whose numbers each test picks: a spawner makes gifts in a
 * lane, they drift, and then they leave the screen or are tapped for a crystal or for coins with
 * score. GiftSetup carries the numbers into giftScene(), and open() builds a new game from that
 * text. Spawning follows the time scale but drifting goes by frames, so the flight tests wait for
 * a gift first and change the time scale afterwards. Gifts come and go between frames, so they are
 * looked up again or held by handle.
 */
#include "game/economy/flying_gift.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/economy/coins.hpp"
#include "game/economy/score_in_game.hpp"
#include "game/economy/text_cristal.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

struct GiftSetup {
    // Sets the odds of a crystal: with 1 a tap never gives one, with 2 about half of them do.
    int leagthRandom = 4;
    int bossCoins = 3;
    // By default the gift stands still at its start, on the screen, so tests of spawning and
    // tapping don't lose it.
    float speed = 0.0f;
    Vec2 direction{1.0f, 0.0f};
    float startX = 100.0f;  // px from the lane's left edge, which is the screen's
    float interval = 2.0f;  // seconds between gifts
};

// A lane across the middle of the 720 x 1280 screen, gifts made in it, coins and
// crystals flying to a point at y 5.
std::string giftScene(const GiftSetup& g) {
    // std::to_string writes a float in plain decimals, 0.1 as 0.100000 and never with an exponent,
    // so the result fits into the JSON as it is.
    const auto n = [](float v) { return std::to_string(v); };
    return R"({
      "objects": [
        {"name": "ScoreAnchor", "position": [0, 5], "behaviours": {"PositionTextScore": {}}},
        {"name": "TextCristal", "position": [0, 5]},
        {"name": "GameManagerCristal", "behaviours": {"TextCristal": {"text": "TextCristal"}}},
        {"name": "Spawner", "behaviours": {"SpawnCoin": {"CoinOne": "@Coin", "counCoinBoss": )" +
           std::to_string(g.bossCoins) + R"(, "xMinRandom": -1, "xMaxRandom": 1, "yMinRandom": 0, "yMaxRandom": 0.5}}},
        {"name": "Lane", "ui": {"anchor": [0.5, 0.5], "size": [720, 100]}},
        {"name": "Mark", "position": [3, 4, 2]},
        {"name": "GiftSpawner", "behaviours": {"SpawnFlyinfGift": {"PerentFlayngGift": "Lane", "FlyinfGift": "@Gift",
          "rfv": "Mark", "timeStartSpawnFlyingGift": )" + n(g.interval) + R"(}}}
      ],
      "templates": [
        {"name": "Gift", "ui": {"anchor": [0, 0.5], "position": [)" + n(g.startX) + R"(, 0], "size": [80, 80], "button": true,
          "onClick": [{"object": "@Gift", "class": "ActiveButtonFlyingGift", "handler": "ActiveButton"}]},
         "behaviours": {"FlyingGift": {"speedFlyingGift": )" + n(g.speed) + R"(, "DirectionslMove": [)" + n(g.direction.x) +
           ", " + n(g.direction.y) + R"(]},
           "ActiveButtonFlyingGift": {"leagthRandom": )" + std::to_string(g.leagthRandom) + R"(,
             "countScoreInGift": 30, "Cristal": "@Cristal"}}},
        {"name": "Coin", "tag": "Coin", "behaviours": {"Coin": {"timeWaitForMove": 0.5, "speedMoveCoin": 5}}},
        {"name": "Cristal", "tag": "Cristal", "behaviours": {"Cristal": {"timeWaitForMove": 0.5, "speedMoveCristal": 4}}}
      ]
    })";
}

class GiftTest : public ::testing::Test {
protected:
    void open(const GiftSetup& g = {}, std::uint64_t seed = 1) {
        // An empty store gives a crystal balance of 0, and the fixed seed makes the random draws
        // the same in every run.
        game.emplace(std::map<std::string, StoredValue>{}, seed);
        game->loadText(giftScene(g));
        game->frames(1);
    }
    // Leaves out gifts already marked for removal, which may still be in the object list. The
    // pointers are good until the next frame.
    std::vector<GameObject*> gifts() {
        std::vector<GameObject*> out;
        for (Handle h : game->scene().objects())
            if (GameObject* o = game->scene().get(h); o && o->name() == "Gift" && !o->removing()) out.push_back(o);
        return out;
    }
    void tap(GameObject& gift) {
        ASSERT_TRUE(game->engine().press(gift));
        game->frames(1);
    }

    std::optional<test::TestGame> game;
};

// ---- The spawner ----------------------------------------------------------------

TEST_F(GiftTest, AGiftComesEveryIntervalUnderItsParentTappedOrNot) {
    open();
    // With the frame from open() this stays just under the 2 s interval, and the next 0.15 s goes
    // just over it.
    game->run(1.9);
    EXPECT_TRUE(gifts().empty());
    game->run(0.15);
    ASSERT_EQ(gifts().size(), 1u);
    GameObject& gift = *gifts().front();
    EXPECT_EQ(gift.parent(), &game->object("Lane"));
    EXPECT_EQ(gift.ui->position, (Vec2{100.0f, 0.0f})) << "the template's own placement";
    const SpawnFlyinfGift& spawner = game->behaviour<SpawnFlyinfGift>("GiftSpawner");
    EXPECT_EQ(spawner.newFlyingGift.handle, gift.handle());
    // The mark lies at (3, 4, 2): x and y are taken over and the 2 is dropped.
    EXPECT_EQ(game->object("GiftSpawner").position(), (Vec3{3.0f, 4.0f, 0.0f})) << "moved to rfv, z 0";

    game->run(2.0);
    // The first gift was not tapped and is still there, so the spawner doesn't wait for it to go.
    EXPECT_EQ(gifts().size(), 2u);
    tap(*gifts().front());
    game->run(2.0);
    EXPECT_EQ(gifts().size(), 2u) << "one tapped, one more made";
}

TEST_F(GiftTest, NoGiftIsMadeWhileThePlayIsPaused) {
    open();
    game->engine().setTimeScale(0.0f);
    // Five intervals long, so a spawner running on unscaled time would be caught.
    game->run(10.0);
    EXPECT_TRUE(gifts().empty());
}

// ---- Flight ---------------------------------------------------------------------

struct DriftCase {
    const char* name;
    float speed;
    Vec2 direction;
    float timeScale;
    Vec2 after10;  // its rect position after ten frames, reference pixels (y down)
};

class GiftDrift : public GiftTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(GiftDrift, StepsTheSameDistanceEveryFramePausedOrNot) {
    const DriftCase& c = GetParam();
    open({.speed = c.speed, .direction = c.direction});
    game->run(2.0);
    ASSERT_EQ(gifts().size(), 1u);
    GameObject& gift = *gifts().front();
    // Read now and not assumed to be 100, since the gift may already have moved in the frame that
    // made it.
    const Vec2 start = gift.ui->position;
    // Changed only once the gift exists, because none is made while the play is paused.
    game->engine().setTimeScale(c.timeScale);
    game->frames(10);
    EXPECT_FLOAT_EQ(gift.ui->position.x, start.x + c.after10.x);
    EXPECT_FLOAT_EQ(gift.ui->position.y, start.y + c.after10.y);
}

// The distance is speed x direction x 10 frames, with y turned round, since the direction points
// up and the rect's y points down: 2 x (0.5, 1) x 10 gives (10, 20), expected as (10, -20).
const DriftCase kDrifts[] = {
    {"right", 3, {1, 0}, 1, {30, 0}},
    {"right_while_paused", 3, {1, 0}, 0, {30, 0}},
    {"up_and_right", 2, {0.5f, 1}, 1, {10, -20}},
    {"down_while_paused", 4, {0, -1}, 0, {0, 40}},
    {"standing", 0, {1, 0}, 1, {0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Steps, GiftDrift, ::testing::ValuesIn(kDrifts),
                         [](const auto& test) { return std::string(test.param.name); });

struct LeaveCase {
    const char* name;
    float startX;
    float speed;
    Vec2 direction;
    int frames;
    bool removed;
};

class GiftLeaving : public GiftTest, public ::testing::WithParamInterface<LeaveCase> {};

// An untapped gift that has left the screen for good is removed; one still on it, or
// coming onto it, stays.
TEST_P(GiftLeaving, IsRemovedOnceWhollyOffTheScreenAndNotComingBack) {
    const LeaveCase& c = GetParam();
    open({.speed = c.speed, .direction = c.direction, .startX = c.startX});
    game->run(2.0);
    ASSERT_EQ(gifts().size(), 1u);
    // A handle can still be looked up after the gift is removed and then gives null, where a
    // pointer would dangle.
    const Handle h = gifts().front()->handle();
    game->frames(c.frames);
    EXPECT_EQ(game->scene().get(h) == nullptr, c.removed);
}

// "up_and_off" starts at the middle, 640, and is wholly out at -40: 680 px at 20 a frame, or 34
// frames of its 60. The two cases at -200 begin in the same place off the screen and differ in
// speed alone: the one moving in has reached x 0 after 20 frames and stays, the standing one will
// never arrive and goes.
const LeaveCase kLeavings[] = {
    // 10 px a frame from x 100: wholly past the right edge (720 + 40) after 66 frames.
    {"across_and_off", 100, 10, {1, 0}, 80, true},
    {"not_yet_across", 100, 10, {1, 0}, 60, false},
    {"coming_in_from_the_left", -200, 10, {1, 0}, 20, false},
    {"standing_on_screen", 100, 0, {1, 0}, 600, false},
    {"up_and_off", 360, 20, {0, 1}, 60, true},
    {"standing_off_screen", -200, 0, {1, 0}, 2, true},
};
INSTANTIATE_TEST_SUITE_P(Flights, GiftLeaving, ::testing::ValuesIn(kLeavings),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- The tap --------------------------------------------------------------------

struct TapCase {
    const char* name;
    int leagthRandom;
    int bossCoins;
    // 200 draws at one half give about 100 crystals, so 80 to 120 leaves room for chance; with a
    // draw that can't win, both bounds are 0.
    int fewestCrystals;  // of 200 taps
    int mostCrystals;
    int coinsEach;
};

class GiftTap : public GiftTest, public ::testing::WithParamInterface<TapCase> {};

// Each tap gives either one crystal, or the coin shower and 30 run score; never
// both, and the earned and banked scores stay.
TEST_P(GiftTap, GivesACrystalOnADrawOf1AndCoinsWithScoreOtherwise) {
    const TapCase& c = GetParam();
    open({.leagthRandom = c.leagthRandom, .bossCoins = c.bossCoins, .interval = 0.1f});
    // Odd values that no tap would produce by itself, so that any write to these two scores shows
    // at the end.
    ScoreInGame::scoreInWasted = 7;
    ScoreInGame::scoreInUp = 9;
    int crystals = 0;
    for (int i = 0; i < 200; ++i) {
        while (gifts().empty()) game->frames(1);
        GameObject& gift = *gifts().front();
        // The gift hangs on the left edge at half height, so it is 100 px across and 640 px down
        // the 720 x 1280 screen; this is that point in the world.
        const Vec3 at = game->engine().screenToWorld({100.0f, 640.0f});
        // Coins and crystals of earlier taps may still be flying, so each tap is judged by the
        // change from these counts and not from zero.
        const int score = ScoreInGame::scoreInGame;
        const std::size_t coins = game->scene().countTag("Coin");
        const std::size_t flying = game->scene().countTag("Cristal");
        tap(gift);
        // The loop taps a gift as soon as it appears, and tap() runs one frame, far less than the
        // 0.1 s to the next gift.
        EXPECT_TRUE(gifts().empty()) << "the gift is removed";
        const bool crystal = game->scene().countTag("Cristal") > flying;
        crystals += crystal;
        if (crystal) {
            EXPECT_EQ(ScoreInGame::scoreInGame, score);
            EXPECT_EQ(game->scene().countTag("Coin"), coins);
        } else {
            EXPECT_EQ(ScoreInGame::scoreInGame, score + 30);
            EXPECT_EQ(game->scene().countTag("Coin"), coins + static_cast<std::size_t>(c.coinsEach));
            EXPECT_NEAR(SpawnCoin::spawnCoinPositionBoss.x, at.x, 0.01f) << "the shower comes from the gift";
            EXPECT_NEAR(SpawnCoin::spawnCoinPositionBoss.y, at.y, 0.01f);
        }
    }
    EXPECT_GE(crystals, c.fewestCrystals);
    EXPECT_LE(crystals, c.mostCrystals);
    EXPECT_EQ(ScoreInGame::scoreInWasted, 7);
    EXPECT_EQ(ScoreInGame::scoreInUp, 9);
}

const TapCase kTaps[] = {
    {"one_never_gives_a_crystal", 1, 3, 0, 0, 3},
    {"two_gives_one_about_half_the_time", 2, 3, 80, 120, 3},
    {"no_coins_still_scores", 1, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Draws, GiftTap, ::testing::ValuesIn(kTaps),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GiftTest, ACrystalFromAGiftAppearsWhereTheGiftWasAndAddsOneAtTheCounter) {
    open({.leagthRandom = 2, .startX = 360, .interval = 0.1f});
    // Stays empty through taps that give coins; the loop ends at the first crystal, so there is
    // exactly one to be counted below.
    std::optional<Vec3> where;
    while (!where) {
        while (gifts().empty()) game->frames(1);
        GameObject& gift = *gifts().front();
        tap(gift);
        // Read one frame after the tap, well inside the crystal's 0.5 s rest, so this is where it
        // was made.
        if (game->scene().countTag("Cristal") > 0) where = game->scene().withTag("Cristal").front()->position();
    }
    const Vec3 centre = game->engine().screenToWorld({360.0f, 640.0f});
    EXPECT_NEAR(where->x, centre.x, 0.01f);
    EXPECT_NEAR(where->y, centre.y, 0.01f);
    EXPECT_EQ(where->z, 0.0f);
    // Long enough for the rest and the flight up to the counter at y 5. Gifts made meanwhile are
    // not tapped, so they add nothing.
    game->run(5.0);
    EXPECT_EQ(TextCristal::countCristal, 1);
}

}  // namespace
}  // namespace hg::game
