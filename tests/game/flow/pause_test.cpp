/*
 * Checks that opening the pause stops the game clock and tells the gun, that closing it restarts
 * both, and that losing focus opens the pause only during a run in play. A recorder takes the
 * gun's place and hears both events. The later tests start each wait of a lost run, pause at once
 * and count frames, because these waits must run on game time. The case tables hold functions that
 * take the fixture and bring it to the wanted state.
 */
#include "game/flow/pause.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/defences/barrier.hpp"
#include "game/defences/lost_run_field.hpp"
#include "game/economy/score_in_game.hpp"
#include "support/test_game.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"

namespace hg::game {
namespace {

using test::Recorder;

// The members are public because breakBarrier and the functions in the case tables work on the
// fixture from outside.
class PauseTest : public test::LostRunTest {
public:
    void open() {
        test::FieldSetup s;
        // One hit of 10 uses up the health of 10, and 2.0 is the length the BarrierBreak case
        // waits for.
        s.barrier = R"("defoltHealthBarrier": 10, "timeAnimation": 2.0, "damageBombFivsZombie": 10)";
        s.extraObjects = R"(
          {"name": "PauseScreen", "ui": {"size": [720, 1280], "color": [0, 0, 0, 0.6]}},
          {"name": "Gun", "behaviours": {"Recorder": {"label": "gun"}}},
          {"name": "GameManagerPause", "behaviours": {"Pause": {"PauseUI": "PauseScreen",
            "StopKIller": [{"object": "Gun", "class": "Recorder", "handler": "Record"}],
            "StartKiller": [{"object": "Gun", "class": "Recorder", "handler": "Record"}]}}},)";
        openField(s);
        // The list is static and outlives a game, so it is emptied once the field is open.
        Recorder::calls.clear();
    }
    void pause() { game->call("GameManagerPause", "Pause", "ActivateButtonOpenPause"); }
    void resume() { game->call("GameManagerPause", "Pause", "ActivateButtonClosePause"); }
    bool shown(const char* name) { return test::anyObject(scene(), name)->activeSelf(); }
};

TEST_F(PauseTest, OpenStopsTheGunAndTimeCloseRestartsThem) {
    open();
    EXPECT_FALSE(shown("PauseScreen"));
    pause();
    EXPECT_TRUE(shown("PauseScreen"));
    EXPECT_EQ(game->engine().timeScale(), 0.0f);
    EXPECT_EQ(Recorder::calls, std::vector<std::string>{"gun"});
    resume();
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(game->engine().timeScale(), 1.0f);
    EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"gun", "gun"}));
}

struct FocusCase {
    const char* name;
    std::function<void(PauseTest&)> before;
    bool pauses;
};

class FocusLost : public PauseTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLost, DuringARunLeavingPausesSoTheReturnFindsThePauseScreen) {
    open();
    GetParam().before(*this);
    const bool wasShown = shown("PauseScreen");
    const float scale = game->engine().timeScale();
    // The case AlreadyPaused has told the gun once in its own set-up; that call must not be
    // counted.
    Recorder::calls.clear();
    game->engine().focusLost();
    game->frames(30);  // back in the game
    // A case that must not pause keeps what it had: AlreadyPaused stays shown with time at 0,
    // StartScreen stays hidden with time at 0.
    EXPECT_EQ(shown("PauseScreen"), GetParam().pauses || wasShown);
    EXPECT_EQ(game->engine().timeScale(), GetParam().pauses ? 0.0f : scale);
    EXPECT_EQ(Recorder::calls.size(), GetParam().pauses ? 1u : 0u) << "the gun is told once";
}

const FocusCase kFocusCases[] = {
    {"Playing", [](PauseTest&) {}, true},
    {"AlreadyPaused", [](PauseTest& t) { t.pause(); }, false},
    {"StartScreen", [](PauseTest& t) { t.game->engine().setTimeScale(0.0f); }, false},
    {"HomeFallen",
     [](PauseTest& t) {
         t.homeFalls();
         t.game->frames(1);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(States, FocusLost, ::testing::ValuesIn(kFocusCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Each wait of a lost run: how to start it, how long it is, and what shows it ended.
struct Wait {
    const char* name;
    double seconds;
    std::function<void(PauseTest&)> begin;
    std::function<bool(PauseTest&)> over;
};

void breakBarrier(PauseTest& t) {
    t.buyBarrier();
    // 61 frames carry the barrier just past its placement of 1 s, so that only the break is left
    // to time when the pause opens.
    t.game->frames(61);
    GameObject& b = t.game->object("Barrier");
    t.game->engine().dispatch([&] { b.get<Barrier>()->onContactBegin(Contact{b, "BombFivsZombie"}); });
}

const Wait kWaits[] = {
    {"BarrierPlacement", 1.0, [](PauseTest& t) { t.buyBarrier(); },
     [](PauseTest& t) { return t.scene().countTag("Barrier") == 1; }},
    {"BarrierBreak", 2.0, breakBarrier, [](PauseTest& t) { return t.scene().countTag("Barrier") == 0; }},
    {"GameOverDelay", 1.5, [](PauseTest& t) { t.homeFalls(); }, [](PauseTest& t) { return t.shown("Wasted"); }},
    {"ScoreCountUp", 1.0,
     [](PauseTest& t) {
         test::anyObject(t.scene(), "Wasted")->setActive(true);
         ScoreInGame::scoreInWasted = 90;
         t.game->call("GameManagerScore", "ScoreInWasted", "ShowScoreInEasted");
     },
     [](PauseTest& t) { return test::anyObject(t.scene(), "TextScore")->ui->text == "90"; }},
};

class PausedWaits : public PauseTest, public ::testing::WithParamInterface<Wait> {};

TEST_P(PausedWaits, StandStillWhileThePauseIsOpen) {
    const Wait& w = GetParam();
    open();
    w.begin(*this);
    pause();
    // 600 frames are ten seconds, longer than any wait in the table. After the resume the first
    // check falls 6 frames short of the full wait and the second 6 past it: for 1.5 s, at 84 and
    // 96 frames.
    game->frames(600);
    EXPECT_FALSE(w.over(*this));
    resume();
    game->frames(static_cast<int>(w.seconds * 60.0) - 6);
    EXPECT_FALSE(w.over(*this));
    game->frames(12);
    EXPECT_TRUE(w.over(*this));
}

INSTANTIATE_TEST_SUITE_P(LostRun, PausedWaits, ::testing::ValuesIn(kWaits),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::game
