// The rise within a run: its steps come every `everySeconds` of game time once
// begun, at most `steps` of them, and a game that starts past the threshold of its
// event begins them at once.
#include "game/spawning/escalation.hpp"

#include <gtest/gtest.h>

#include "game/flow/progres_game.hpp"
#include "game/flow/script_gaming_events.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

using test::Recorder;

const char* const kScene = R"({"objects": [
  {"name": "Rise", "behaviours": {"Recorder": {"label": "step"}}},
  {"name": "Escalation", "behaviours": {"Escalation": {"fromEvent": 3, "everySeconds": 2, "steps": 3,
    "EscalateEvent": [{"object": "Rise", "class": "Recorder", "handler": "Record"}]}}}
]})";

struct Start {
    const char* name;
    float kills;  // the stored count as the game starts
    bool begun;   // the steps start without a call
};

class EscalationSteps : public ::testing::TestWithParam<Start> {};

TEST_P(EscalationSteps, ComeEveryIntervalUpToTheirNumber) {
    test::TestGame game;
    ScriptGamingEvents::_3_EventSpawnBossTirdStatic = 3000;
    ScriptGamingEvents::_4_EventSpawnBombBossFourStatic = 9000;
    ProgresGame::countKillsWholGame = GetParam().kills;
    Recorder::calls.clear();
    game.loadText(kScene);
    game.frames(1);
    if (!GetParam().begun) {
        game.run(5.0);
        EXPECT_TRUE(Recorder::calls.empty()) << "a step came before the third event";
        game.call("Escalation", "Escalation", "Begin");
        game.call("Escalation", "Escalation", "Begin");  // the event again changes nothing
    }
    game.run(1.9);
    EXPECT_EQ(Recorder::calls.size(), 0u);
    game.run(0.2);
    EXPECT_EQ(Recorder::calls.size(), 1u);
    game.run(4.0);
    EXPECT_EQ(Recorder::calls.size(), 3u);
    game.run(10.0);
    EXPECT_EQ(Recorder::calls.size(), 3u) << "more steps than the scene allows";
}

INSTANTIATE_TEST_SUITE_P(Starts, EscalationSteps,
                         ::testing::Values(Start{"BegunByItsEvent", 2999, false},
                                           Start{"BegunAtOnceOnAGameStartedPastIt", 3001, true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace hg::game
