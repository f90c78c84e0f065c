// The bot's thumb and its shopping, on the game scene: taps go through the hit test
// with the steering finger off the field, and the shop goes on past a row at MAX.
#include "playtest/bot.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/economy/score_in_game.hpp"
#include "game/game_registry.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::playtest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

StoredValue i32(int v) { return {StoredType::Int, v, 0.0f}; }
StoredValue f32(float v) { return {StoredType::Float, 0, v}; }

const Skill& skill(const char* name) { return *findSkill(name); }

// A game scene whose run has started, with `stored` progress.
void startRun(test::TestGame& game) {
    game.loadScene(1);
    game.frames(2);
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    game.frames(2);
}

// The gun's reload at its floor shows MAX and keeps the lowest price of the shop:
// the bot passes over it and spends its banked score on the other rows, every
// purchase one tap of its thumb through the hit test.
TEST(BotShop, KeepsSpendingAfterARowReachesMax) {
    test::TestGame game({{"SaveScoreInUp", i32(5000)},
                         {"SaveRechargeBullet", f32(0.08f)},
                         {"SaveCostScoreUpRechargeBullet", i32(1)}});
    startRun(game);
    game.call("GameManagerStoreUp", "OpenCloseStoreUp", "ActivateButtonGoToUp");
    game.call("GameManagerScore", "ScoreInUp", "SowCountScorelAgainEvent");
    game.frames(1);
    ASSERT_NE(game.object("ValueRechangeBullet").ui->text->find("MAX"), std::string::npos);
    ASSERT_EQ(*game.object("PriceRechangeBullet").ui->text, "1");

    Bot bot(skill("human"), 3);
    const std::vector<Purchase> bought = bot.shop(game.engine(), [&] { game.frames(1); }, kFrame);
    ASSERT_GE(bought.size(), 5u);
    EXPECT_TRUE(std::none_of(bought.begin(), bought.end(), [](const Purchase& p) { return p.item == "RechangeBullet"; }));
    int spent = 0;
    for (const Purchase& p : bought)
        if (p.item.back() != '*') spent += p.price;
    EXPECT_EQ(game::ScoreInGame::scoreInUp, 5000 - spent);
    EXPECT_EQ(bot.thumb().taps(), static_cast<int>(bought.size()));
    // What is left pays no row: the shop ends because it has nothing more to sell.
    EXPECT_LT(shownBalance(game.engine(), false), cheapestRow(game.engine()));
}

// A tap lifts the steering thumb off the field: while it is away no finger is on
// the field, and the wall it taps is bought by the engine's own hit test.
TEST(Thumb, ATapLeavesTheFieldAndPressesThroughTheHitTest) {
    test::TestGame game({}, 2);
    startRun(game);
    game::ScoreInGame::scoreInGame = 500;
    std::mt19937_64 random(1);
    Thumb thumb(skill("human").hand, random);
    thumb.steer(360.0f);
    for (int i = 0; i < 60; ++i) thumb.frame(game.engine(), kFrame), game.frames(1);
    ASSERT_EQ(game.engine().input().touches.size(), 1u) << "the thumb steers from the field";

    ASSERT_TRUE(thumb.tap("ButtonBuyBarrier"));
    int framesAway = 0;
    for (int i = 0; i < 240 && !thumb.free(); ++i) {
        thumb.frame(game.engine(), kFrame);
        framesAway += game.engine().input().touches.empty();
        game.frames(1);
    }
    ASSERT_TRUE(thumb.free());
    EXPECT_TRUE(thumb.lastTapHit());
    EXPECT_EQ(game::ScoreInGame::scoreInGame, 400) << "the wall was not bought";
    // The reaction passes with the thumb still steering; the trip there is made lifted.
    EXPECT_GT(framesAway, 10);
}

// A gift half off the screen's edge is not there to be tapped yet; nor is a button
// that is gone. The thumb goes back to the field without a tap.
TEST(Thumb, TapsOnlyWhatIsWhollyOnTheScreen) {
    test::TestGame game({}, 2);
    startRun(game);
    std::mt19937_64 random(1);
    Thumb thumb(skill("perfect").hand, random);
    thumb.steer(360.0f);
    GameObject& gift = game.instantiate("@FlyingGiftButton", {});
    gift.setParent(&game.object("FlyingGiftLane"));
    gift.ui->position = {-20.0f, 0.0f};  // its left edge 64 px off the screen
    ASSERT_TRUE(thumb.tap("FlyingGiftButton"));
    for (int i = 0; i < 3; ++i) thumb.frame(game.engine(), kFrame);
    EXPECT_TRUE(thumb.free());
    EXPECT_EQ(thumb.taps(), 0);
    ASSERT_TRUE(thumb.tap("NoSuchButton"));
    for (int i = 0; i < 3; ++i) thumb.frame(game.engine(), kFrame);
    EXPECT_EQ(thumb.taps(), 0);
}

}  // namespace
}  // namespace hg::playtest
