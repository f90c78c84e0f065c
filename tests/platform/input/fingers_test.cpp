/*
 * Drives the engine's touch input with scripted steps and checks two results: which fingers the
 * game reads as down, and how many clicks a button makes. Each table row holds a list of steps
 * that play() sends to a fresh World, one frame after each step but a resize. The last group swaps
 * the screen size while a finger is down and checks that touches keep their relative place. The
 * click tests read the shared probe log, so they empty it after the first frame and before the
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

// One button in the middle of the screen; a click pings "First".
constexpr const char* kButton = R"({"objects": [
    {"name": "First", "behaviours": {"Quiet": {"label": "first"}}},
    {"name": "Button", "ui": {"button": true, "size": [200, 100],
     "onClick": [{"object": "First", "class": "Quiet", "handler": "Ping"}]}}]})";

// The centre of a 720 by 1280 screen; kOff is 300 pixels across and 540 along from it, further
// than half the button's 200 by 100.
constexpr Vec2 kOn{360, 640};
constexpr Vec2 kOff{60, 100};

enum class Op { Down, Move, Up, FocusLost, Resize };

// Which fields count depends on op: FocusLost uses neither, Up only the finger, and Resize carries
// the new screen size in at.
struct Step {
    Op op;
    FingerId finger = 0;
    Vec2 at{};
};

Step down(FingerId f, Vec2 at) { return {Op::Down, f, at}; }
Step move(FingerId f, Vec2 at) { return {Op::Move, f, at}; }
Step up(FingerId f) { return {Op::Up, f, {}}; }
Step resize(Vec2 screen) { return {Op::Resize, 0, screen}; }

// Each step is followed by a frame, as fingers arrive between frames.
void play(World& w, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.op) {
            case Op::Down: w.engine->touchDown(s.at, s.finger); break;
            case Op::Move: w.engine->touchMove(s.at, s.finger); break;
            case Op::Up: w.engine->touchUp(s.finger); break;
            case Op::FocusLost: w.engine->focusLost(); break;
            // The browser's canvas changes size between two events, with no frame between.
            case Op::Resize: w.backend.setScreenSize(s.at); continue;
        }
        // The continue in the resize case goes on with the outer loop, not just out of the switch,
        // which is what skips this frame.
        w.frames(1);
    }
}

struct DownCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<FingerId, Vec2>> down;  // what the game reads afterwards, in order
};

class FingersDown : public ::testing::TestWithParam<DownCase> {};

TEST_P(FingersDown, AreReadOldestFirstEachWhereItIs) {
    World w;
    w.load(kButton);
    w.frames(1);
    play(w, GetParam().steps);
    std::vector<std::pair<FingerId, Vec2>> seen;
    // Copied out as pairs so that one comparison checks the order, the ids and the positions
    // together.
    for (const Touch& t : w.engine->input().touches) seen.emplace_back(t.finger, t.position);
    EXPECT_EQ(seen, GetParam().down);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, FingersDown,
    ::testing::Values(
        DownCase{"InTheOrderTheyWentDown", {down(5, {1, 1}), down(2, {2, 2}), down(9, {3, 3})},
                 {{5, {1, 1}}, {2, {2, 2}}, {9, {3, 3}}}},
        DownCase{"LiftingTheOldestKeepsTheRestInOrder", {down(5, {1, 1}), down(2, {2, 2}), down(9, {3, 3}), up(5)},
                 {{2, {2, 2}}, {9, {3, 3}}}},
        DownCase{"LiftingOneInTheMiddle", {down(5, {1, 1}), down(2, {2, 2}), down(9, {3, 3}), up(2)},
                 {{5, {1, 1}}, {9, {3, 3}}}},
        DownCase{"EachMovesOnItsOwn", {down(1, {1, 1}), down(2, {2, 2}), move(2, {7, 7}), move(1, {4, 4})},
                 {{1, {4, 4}}, {2, {7, 7}}}},
        DownCase{"ALiftedFingerComesBackAsTheNewest", {down(1, {1, 1}), down(2, {2, 2}), up(1), down(1, {3, 3})},
                 {{2, {2, 2}}, {1, {3, 3}}}},
        DownCase{"DownAgainWhileDownOnlyMoves", {down(1, {1, 1}), down(2, {2, 2}), down(1, {5, 5})},
                 {{1, {5, 5}}, {2, {2, 2}}}},
        DownCase{"AMoveOfAFingerNotDownPutsItDown", {down(1, {1, 1}), move(3, {6, 6})}, {{1, {1, 1}}, {3, {6, 6}}}},
        DownCase{"LiftingAFingerNotDownChangesNothing", {down(1, {1, 1}), up(4)}, {{1, {1, 1}}}},
        DownCase{"FocusLossLiftsThemAll", {down(1, {1, 1}), down(2, {2, 2}), {Op::FocusLost}}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct ClickCase {
    const char* name;
    std::vector<Step> steps;
    int clicks;
};

class FingersOnAButton : public ::testing::TestWithParam<ClickCase> {};

TEST_P(FingersOnAButton, ClickOnlyWhenTheFingerThatPressedItLiftsOverIt) {
    World w;
    w.load(kButton);
    w.frames(1);
    probeLog().clear();
    play(w, GetParam().steps);
    const std::vector<std::string> events = World::events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "first:ping"), GetParam().clicks);
}

// In the third row finger 1 presses the button and slides off while finger 0 slides on; neither
// lift may click, since one finger never pressed it and the other ends elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FingersOnAButton,
    ::testing::Values(
        ClickCase{"WhileAnotherFingerStaysDown", {down(1, kOff), down(0, kOn), up(0)}, 1},
        ClickCase{"NotWhenAnotherFingerLiftsElsewhere", {down(0, kOn), down(1, kOff), up(1)}, 0},
        ClickCase{"NotWhenAFingerThatPressedNothingLiftsOverIt",
                  {down(0, kOff), down(1, kOn), move(1, kOff), move(0, kOn), up(0), up(1)}, 0},
        ClickCase{"OncePerFingerThatPressedIt", {down(0, kOn), down(1, kOn), up(1), up(0)}, 2},
        ClickCase{"NotWhenTheFingersAreLiftedByAFocusLossOffIt", {down(0, kOn), move(0, kOff), {Op::FocusLost}}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The screen changes size under a finger that is down (a browser lowering its canvas
// scale, a turn of the phone): the finger stays where it is on the screen, so the tap
// still lands on the button it pressed and the gun does not jump.
struct ResizeCase {
    const char* name;
    Vec2 from;
    Vec2 to;
};

class FingersWhileTheScreenChangesSize : public ::testing::TestWithParam<ResizeCase> {};

// Keeps the point at the same fraction of each axis: {500, 1000} on 720 by 1280 becomes about
// {341, 832} on 491 by 1065.
Vec2 scaled(Vec2 p, Vec2 from, Vec2 to) { return {p.x * to.x / from.x, p.y * to.y / from.y}; }

TEST_P(FingersWhileTheScreenChangesSize, ATapStillClicksTheButtonItPressed) {
    const ResizeCase& c = GetParam();
    World w;
    // Set before the load, so the scene starts at the old size and the change comes only while the
    // finger is down.
    w.backend.setScreenSize(c.from);
    w.load(kButton);
    w.frames(1);
    probeLog().clear();
    // The button's centre, a little off it, is outside it on the other screen's pixels.
    const Vec2 at = scaled({370, 660}, {720, 1280}, c.from);
    // up() carries no position, so the click depends on where the engine holds finger 0 after the
    // resize.
    play(w, {down(0, at), resize(c.to), up(0)});
    const std::vector<std::string> events = World::events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "first:ping"), 1);
}

TEST_P(FingersWhileTheScreenChangesSize, AFingerHeldStillKeepsItsPlaceOnTheScreen) {
    const ResizeCase& c = GetParam();
    World w;
    w.backend.setScreenSize(c.from);
    w.load(kButton);
    w.frames(1);
    const Vec2 held = scaled({500, 1000}, {720, 1280}, c.from);
    const Vec2 moved = scaled({100, 1100}, {720, 1280}, c.to);
    // Finger 1 starts at the same place so that it can move later while finger 0 stays untouched
    // as the one held still.
    play(w, {down(0, held), down(1, held), resize(c.to)});
    // play() runs no frame after a resize, and this is the first one at the new size.
    w.frames(1);
    ASSERT_EQ(w.engine->input().touchCount(), 2);
    const Vec2 now = w.engine->input().touches[0].position;
    EXPECT_NEAR(now.x, 500.0f * c.to.x / 720.0f, 1e-3f);
    EXPECT_NEAR(now.y, 1000.0f * c.to.y / 1280.0f, 1e-3f);
    // A move after the change is already on the new screen's pixels.
    play(w, {move(1, moved)});
    // Compared exactly, unlike the held finger: this position is given in new pixels and must not
    // be scaled again.
    EXPECT_EQ(w.engine->input().touches[1].position, moved);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FingersWhileTheScreenChangesSize,
    ::testing::Values(ResizeCase{"CanvasScaleStepsDown", {786, 1704}, {491, 1065}},
                      ResizeCase{"CanvasScaleStepsUp", {491, 1065}, {786, 1704}},
                      ResizeCase{"WindowTurnsWide", {720, 1280}, {1280, 720}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::test
