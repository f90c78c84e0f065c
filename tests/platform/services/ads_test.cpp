/*
 * Drives a simulated ad service frame by frame and checks when ads load, show, pay and close, and
 * what the game notices meanwhile. The scene holds a probe and a button that pings it, so the
 * probe's log tells how many frames the game ran and whether a tap reached it. The fixture's
 * helpers build on each other: one starts the service and requests an ad, the next waits out the
 * load and shows it, another taps it closed. Shows and closes take effect at frame boundaries, so
 * the tests run a frame after each before looking, and every duration is counted at 60 frames a
 * second.
 */
#include "platform/services/ads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

// The house service in a small engine: loads take 0.25 s (15 frames), an
// interstitial closes after 1 s, a rewarded ad pays after 2 s.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.load(R"({"ads": {"loadSeconds": 0.25, "interstitialSeconds": 1, "rewardedSeconds": 2, "tips": ["a tip"]},
                   "objects": [{"name": "P", "behaviours": {"Probe": {}}},
                               {"name": "B", "ui": {"size": [200, 200], "button": true,
                                "onClick": [{"object": "P", "class": "Probe", "handler": "Ping"}]}}]})");
        // The first frame's log entries are dropped, so later counts start from zero.
        w.frames(1);
        probeLog().clear();
    }
    // An ad of `kind`, requested after the service was started.
    AdId requested(AdKind kind) {
        w.ads.initialize({});
        const AdId ad = w.ads.create(kind, "unit");
        w.ads.request(ad);
        return ad;
    }
    // A loaded ad, shown: it is on screen after this.
    AdId onScreen(AdKind kind) {
        // Takes 16 frames, of which the game gets 15: the last already belongs to the ad.
        const AdId ad = requested(kind);
        w.frames(15);
        EXPECT_TRUE(w.ads.isLoaded(ad));
        w.ads.show(ad);
        w.frames(1);
        EXPECT_TRUE(w.engine->adOnScreen());
        return ad;
    }
    // A loaded interstitial shown while a finger is down at `p`.
    void dueUnderFinger(Vec2 p) {
        // The finger goes down before the show with no frame between, so the ad is due while the
        // touch is held. The caller has to lift it.
        const AdId ad = requested(AdKind::Interstitial);
        w.frames(15);
        w.engine->touchDown(p);
        w.ads.show(ad);
    }
    // Taps the panel's close button as a finger would.
    void tapClose() {
        // The button's place comes from the screen size alone, so a tap can also be tried while
        // the ad is not yet closable.
        const PixelRect b = adCloseButton(w.engine->screenSize());
        w.engine->touchDown({b.x + b.w * 0.5f, b.y + b.h * 0.5f});
        w.engine->touchUp();
        w.frames(1);
    }
    // Counts since the log was last cleared, so the 15 frames of a load are included unless the
    // test clears it again.
    int frameSteps() const {
        int n = 0;
        for (const std::string& l : probeLog()) n += l == "p:frame";
        return n;
    }

    World w;
};

// A load that failed is neither loaded nor loading.
struct LoadCase {
    const char* name;
    AdOutcome outcome;
    int frames;
    bool loaded;
    bool loading;
};

class Loads : public AdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loads, TakeTheirTimeOnTheFrameClockAndEndAsScriptsSay) {
    const LoadCase& c = GetParam();
    w.ads.setOutcome(AdKind::Rewarded, c.outcome);
    const AdId ad = requested(AdKind::Rewarded);
    w.frames(c.frames);
    EXPECT_EQ(w.ads.isLoaded(ad), c.loaded);
    EXPECT_EQ(w.ads.isLoading(ad), c.loading);
}

// 14 frames are 0.233 s, just short of the 0.25 s load time, and 15 reach it exactly.
const LoadCase kLoads[] = {
    {"loading_until_its_time", AdOutcome::Load, 14, false, true},
    {"loaded_on_time", AdOutcome::Load, 15, true, false},
    {"failed_on_time", AdOutcome::Fail, 15, false, false},
    {"held_stays_loading", AdOutcome::Hold, 600, false, true},
};
INSTANTIATE_TEST_SUITE_P(Ads, Loads, ::testing::ValuesIn(kLoads), [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsTest, ARequestWaitsForTheServiceToStartAndAHeldOneLoadsOnceLetGo) {
    const AdId early = w.ads.create(AdKind::Interstitial, "unit");
    w.ads.request(early);
    w.frames(60);
    EXPECT_TRUE(w.ads.isLoading(early)) << "nothing loads before the service is started";
    // Set after the request and still obeyed: the outcome is read when the load falls due. Once
    // the hold is lifted the load is long overdue, so a single frame finishes it.
    w.ads.setOutcome(AdKind::Interstitial, AdOutcome::Hold);
    w.ads.initialize({});
    w.frames(60);
    EXPECT_TRUE(w.ads.isLoading(early));
    w.ads.setOutcome(AdKind::Interstitial, AdOutcome::Load);
    w.frames(1);
    EXPECT_TRUE(w.ads.isLoaded(early));
}

TEST_F(AdsTest, AShowOfAnAdNotLoadedDoesNothingAndItsRequestGoesOn) {
    const AdId ad = requested(AdKind::Rewarded);
    bool rewarded = false;
    w.ads.onReward(ad, [&] { rewarded = true; });
    w.ads.show(ad);
    w.frames(15);
    EXPECT_FALSE(w.engine->adOnScreen());
    EXPECT_TRUE(w.ads.isLoaded(ad)) << "the request went on";
    w.frames(300);
    EXPECT_FALSE(w.engine->adOnScreen()) << "a show asked for too early is not kept";
    EXPECT_FALSE(rewarded);
}

// While an ad is on screen the game is suspended as on focus loss, and after it
// the game goes on exactly where it stood.
TEST_F(AdsTest, TheGameStandsStillUnderAnAdAndGoesOnAsItWas) {
    // Taken before the ad is requested: the game runs on through the 15 frames of loading, and the
    // frame that shows the ad adds nothing.
    const double time = w.engine->gameTime() + 15.0 / 60.0;
    const std::uint64_t frame = w.engine->frameCount() + 15;
    onScreen(AdKind::Interstitial);
    probeLog().clear();
    EXPECT_DOUBLE_EQ(w.engine->gameTime(), time);
    EXPECT_EQ(w.engine->frameCount(), frame);
    EXPECT_TRUE(w.backend.recorder().held()) << "the sound holds still";
    // Twice the countdown: the ad does not close by itself when its time is up.
    w.frames(120);
    w.engine->touchDown({100.0f, 900.0f});
    EXPECT_TRUE(w.engine->input().touches.empty()) << "touches reach the ad, not the game";
    w.engine->touchUp();
    EXPECT_EQ(frameSteps(), 0);
    EXPECT_DOUBLE_EQ(w.engine->gameTime(), time);
    EXPECT_EQ(w.engine->frameCount(), frame);

    tapClose();
    EXPECT_FALSE(w.engine->adOnScreen());
    EXPECT_FALSE(w.backend.recorder().held());
    EXPECT_EQ(frameSteps(), 1) << "the frame of the close is the game's again";
    EXPECT_DOUBLE_EQ(w.engine->gameTime(), time + 1.0 / 60.0);
    EXPECT_EQ(w.engine->frameCount(), frame + 1);
}

TEST_F(AdsTest, AnInterstitialClosesOnlyOnceItsCountdownHasRunOut) {
    onScreen(AdKind::Interstitial);
    tapClose();
    EXPECT_TRUE(w.engine->adOnScreen()) << "no close button during the countdown";
    // The countdown starts after the frame that showed the ad. The early tap used one frame, so 58
    // more make 59 and the next makes the full 60, or 1 s.
    w.frames(58);
    ASSERT_FALSE(w.engine->adPanel()->closable);
    w.frames(1);
    ASSERT_TRUE(w.engine->adPanel()->closable);
    tapClose();
    EXPECT_FALSE(w.engine->adOnScreen());
}

struct RewardCase {
    const char* name;
    int watchedFrames;  // before the close button is tapped
    int rewards;
};

class Rewards : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, ComeOnceAndOnlyForAnAdWatchedToTheEnd) {
    const AdId ad = onScreen(AdKind::Rewarded);
    int rewards = 0;
    // Set only once the ad is on screen, and still called when the reward falls due.
    w.ads.onReward(ad, [&] { ++rewards; });
    w.frames(GetParam().watchedFrames);
    tapClose();
    EXPECT_FALSE(w.engine->adOnScreen());
    // The used ad can neither load nor show again.
    w.ads.request(ad);
    // The 300 frames below would be enough for a new load, a show and a second reward.
    w.ads.show(ad);
    w.frames(300);
    EXPECT_EQ(rewards, GetParam().rewards);
    EXPECT_FALSE(w.engine->adOnScreen());
}

// Closing early is allowed but forfeits the reward. The tap is answered before its own frame
// counts as watched: after 119 frames the closing frame would be the 120th, yet nothing is paid.
const RewardCase kRewards[] = {
    {"closed_at_once", 0, 0},
    {"closed_a_frame_short", 119, 0},
    {"watched_to_the_end", 120, 1},
    {"left_on_long_after", 600, 1},
};
INSTANTIATE_TEST_SUITE_P(Ads, Rewards, ::testing::ValuesIn(kRewards), [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsTest, AnAdDueWhileAFingerIsDownWaitsForItToLift) {
    dueUnderFinger({360.0f, 900.0f});
    w.frames(30);
    EXPECT_FALSE(w.engine->adOnScreen());
    // 15 frames of loading and 30 with the finger down.
    EXPECT_EQ(frameSteps(), 45) << "the game goes on under the finger";
    w.engine->touchUp();
    w.frames(1);
    EXPECT_TRUE(w.engine->adOnScreen());
}

// The finger lifts from a button as the ad is due: the button answers first, and the
// ad comes after, so no click waits behind it.
TEST_F(AdsTest, TheTapAFingerLiftsFromIsAnsweredBeforeTheAdShows) {
    dueUnderFinger({360.0f, 640.0f});
    w.frames(1);
    w.engine->touchUp();
    // In the test above the ad is up one frame after the lift; here the click takes that frame and
    // the ad the next.
    w.frames(1);
    EXPECT_FALSE(w.engine->adOnScreen());
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "p:ping"), 1);
    w.frames(1);
    EXPECT_TRUE(w.engine->adOnScreen());
}

TEST_F(AdsTest, OneAdAtATimeASecondStaysLoadedForLater) {
    const AdId first = requested(AdKind::Interstitial);
    const AdId second = w.ads.create(AdKind::Interstitial, "unit");
    w.ads.request(second);
    w.frames(15);
    w.ads.show(first);
    // Asked for in the same frame as the first, this show does not use up the second ad.
    w.ads.show(second);
    w.frames(1);
    EXPECT_TRUE(w.ads.isLoaded(second));
}

TEST_F(AdsTest, ResultsComeAtFrameBoundariesInTheirOrder) {
    std::vector<std::string> seen;
    w.ads.setObserver([&](const AdNote& n) { seen.emplace_back(n.op); });
    const AdId ad = requested(AdKind::Rewarded);
    bool done = false;
    // A second start is noted and answered like the first, so "initialise" stands twice in the
    // list below.
    w.ads.initialize([&] { done = true; });
    EXPECT_FALSE(done) << "not from inside the call";
    w.frames(1);
    EXPECT_TRUE(done);
    w.frames(14);
    w.ads.show(ad);
    EXPECT_FALSE(w.engine->adOnScreen()) << "on screen at the next boundary";
    // One frame to put the ad on screen and 120 to earn the reward.
    w.frames(121);
    w.ads.close();
    w.frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"initialise", "request", "initialise", "loaded", "shown", "reward", "closed"}));
}

TEST_F(AdsTest, AReleasedAdOnScreenStaysUntilClosedAndPaysNothing) {
    const AdId ad = onScreen(AdKind::Rewarded);
    int rewards = 0;
    w.ads.onReward(ad, [&] { ++rewards; });
    w.ads.release(ad);
    // Well past the 120 frames at which the reward would have come; the release drops it.
    w.frames(180);
    EXPECT_TRUE(w.engine->adOnScreen());
    tapClose();
    EXPECT_FALSE(w.engine->adOnScreen());
    EXPECT_EQ(rewards, 0);
    // A released ad leaves the service's list once it is closed.
    EXPECT_TRUE(w.ads.ads().empty());
}

}  // namespace
}  // namespace hg::test
