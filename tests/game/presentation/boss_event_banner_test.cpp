/*
 * Drives the boss event banner through a two-object scene: an announcer whose handlers are called
 * by name, and a banner that starts inactive. The tests raise numbered events, run game time and
 * check whether the banner is up and with which title. The scene gives a display time of 2
 * seconds, so the runs stop just short of that or just past it.
 */
#include "game/presentation/boss_event_banner.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

constexpr const char* kBannerScene = R"({
  "objects": [
    {"name": "Announcer", "behaviours": {"BossEventBanner": {
      "Banner": "Banner", "timeShowBanner": 2, "Titles": ["one", "two", "three"]}}},
    {"name": "Banner", "active": false, "ui": {"text": ""}, "animator": {"shows": {"BannerIn": "pop"}}}
  ]
})";

class Banner : public ::testing::Test {
protected:
    Banner() {
        game.loadText(kBannerScene);
        game.frames(1);
    }
    void show(int event) { game.call("Announcer", "BossEventBanner", "ShowEvent" + std::to_string(event)); }
    // Goes through the behaviour's own handle, so the tests look at the object it really shows.
    // The handle is resolved anew on each call.
    GameObject& banner() { return *game.scene().get(game.behaviour<BossEventBanner>("Announcer").Banner); }

    test::TestGame game;
};

struct TitleCase {
    int event;
    const char* title;
};

class BannerTitles : public Banner, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(BannerTitles, AnEventPutsUpItsTitleWithAPopForItsTimeOfGameTime) {
    show(GetParam().event);
    ASSERT_TRUE(banner().activeSelf());
    EXPECT_EQ(banner().ui->text, GetParam().title);
    EXPECT_EQ(banner().animator->playing, "BannerIn");
    game.run(1.9);
    EXPECT_TRUE(banner().activeSelf());
    // 1.9 + 0.2 = 2.1 seconds, just past the 2 the scene allows.
    game.run(0.2);
    EXPECT_FALSE(banner().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Events, BannerTitles,
                         ::testing::Values(TitleCase{1, "one"}, TitleCase{2, "two"}, TitleCase{3, "three"}),
                         [](const auto& i) { return "Event" + std::to_string(i.param.event); });

TEST_F(Banner, AnEventWithoutATitleShowsNothing) {
    show(4);
    EXPECT_FALSE(banner().activeSelf());
}

TEST_F(Banner, ItStaysUpWhileTheGameIsPaused) {
    show(1);
    game.engine().setTimeScale(0.0f);
    // At time scale 0 these 5 seconds use up none of the banner's 2, so it comes down only after
    // the 2.1 run at normal speed.
    game.run(5);
    EXPECT_TRUE(banner().activeSelf());
    game.engine().setTimeScale(1.0f);
    game.run(2.1);
    EXPECT_FALSE(banner().activeSelf());
}

TEST_F(Banner, ALaterEventKeepsItUpForItsOwnFullTime) {
    show(1);
    game.run(1.5);
    show(2);
    // Now 2.5 seconds after the first event but only 1.0 after the second; the last run brings the
    // second to 2.1.
    game.run(1.0);
    EXPECT_TRUE(banner().activeSelf()) << "the first event's time is up, the second's is not";
    EXPECT_EQ(banner().ui->text, "two");
    game.run(1.1);
    EXPECT_FALSE(banner().activeSelf());
}

}  // namespace
}  // namespace hg::game
