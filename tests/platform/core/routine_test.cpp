/*
 * Checks how long routines wait, measured in game time. Each test loads a scene holding one
 * Waiter, starts its routine through dispatch, steps frames by hand and compares the probe log,
 * whose entries carry the game time in milliseconds.
 */
#include <gtest/gtest.h>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;
constexpr const char* kWaiter = R"({"objects": [{"name": "W", "behaviours": {"Waiter": {"seconds": 1.0}}}]})";

TEST(Routines, WaitEndsOnGameTimeEvenInTenthSecondSteps) {
    World w;
    w.load(kWaiter);
    w.engine->dispatch([&] { w.probe<Waiter>("W").StartWait(); });
    for (int i = 0; i < 9; ++i) w.engine->frame(0.1);
    EXPECT_TRUE(probeLog().empty());
    // Ten steps of 0.1 summed as doubles fall just short of 1.0, yet the wait has to end on this
    // tenth frame.
    w.engine->frame(0.1);
    EXPECT_EQ(probeLog(), (Log{"done@1000"}));
}

TEST(Routines, StandStillAtTimeScaleZero) {
    World w;
    w.load(kWaiter);
    w.engine->dispatch([&] { w.probe<Waiter>("W").StartWait(); });
    w.frames(30);
    w.engine->setTimeScale(0.0f);
    w.frames(600);
    EXPECT_TRUE(probeLog().empty()) << "ten paused seconds do not end a one-second wait";
    w.engine->setTimeScale(1.0f);
    // 30 frames before the pause and 30 after make the full second, so the stamp stays 1000.
    w.frames(30);
    EXPECT_EQ(probeLog(), (Log{"done@1000"}));
}

TEST(Routines, RoutineStartsAnotherThatRunsOnItsOwnClock) {
    World w;
    w.load(R"({"objects": [{"name": "W", "behaviours": {"Waiter": {"seconds": 0.5}}}]})");
    w.engine->dispatch([&] { w.probe<Waiter>("W").StartChain(); });
    // The outer wait ends at frame 30 and the inner one, started then, at frame 60.
    w.frames(61);
    EXPECT_EQ(probeLog(), (Log{"outer@500", "inner@1000"}));
}

TEST(Routines, EndWithTheirObjectWithoutRunningOn) {
    World w;
    w.load(kWaiter);
    w.engine->dispatch([&] {
        w.probe<Waiter>("W").StartWait();
        w.probe<Waiter>("W").StartChain();
    });
    EXPECT_EQ(w.engine->scene().routines().live(), 2u);
    w.find("W").remove();
    w.frames(1);
    EXPECT_EQ(w.engine->scene().routines().live(), 0u);
    // Two seconds outlast either wait, so a surviving routine would have logged.
    w.frames(120);
    EXPECT_TRUE(probeLog().empty());
}

TEST(Routines, WaitOfAPersistentObjectKeepsItsRemainingTimeAcrossALoad) {
    World w;
    w.load(R"({"objects": [{"name": "W", "persistent": true, "behaviours": {"Waiter": {"seconds": 1.0}}}]})");
    // Starting the wait at 1 s puts its end at 2 s on the old clock, which must become 0.5 s on
    // the new one.
    w.frames(60);
    w.engine->dispatch([&] { w.probe<Waiter>("W").StartWait(); });
    w.frames(30);
    w.load(R"({"objects": []})");
    w.frames(29);
    EXPECT_TRUE(probeLog().empty());
    w.frames(1);
    EXPECT_EQ(probeLog(), (Log{"done@500"})) << "half a second left when the new scene's clock started";
}

}  // namespace
}  // namespace hg::test
