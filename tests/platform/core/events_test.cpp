/*
 * Checks how events reach handlers: bindings fired by a behaviour, calls to a named object, and
 * taps on buttons, along with the sounds that must end with their objects. Handlers write to a log
 * shared by all tests, so a test loads its scene, clears what loading wrote, sets something off
 * and compares the log with the lines expected. Removal takes effect at the end of a frame, so
 * tests that remove an object run a frame before they look.
 */
#include <gtest/gtest.h>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;

// Source lists Second before First, unlike the order of the objects, and lists Second twice. This
// tells the order of the bindings from that of the scene and shows that a repeated binding is not
// dropped.
constexpr const char* kWired = R"({
    "objects": [
        {"name": "Source", "behaviours": {"Probe": {"label": "src", "onPing": [
            {"object": "Second", "class": "Quiet", "handler": "Ping"},
            {"object": "First", "class": "Quiet", "handler": "Ping"},
            {"object": "Second", "class": "Quiet", "handler": "Ping"}]}}},
        {"name": "First", "behaviours": {"Quiet": {"label": "first"}}},
        {"name": "Second", "behaviours": {"Quiet": {"label": "second"}}},
        {"name": "Anchor"},
        {"name": "Silent", "behaviours": {"Probe": {"label": "silent"}}},
        {"name": "Button", "ui": {"button": true, "anchor": [0.5, 0.5], "size": [200, 100],
         "onClick": [{"object": "First", "class": "Quiet", "handler": "Ping"}]}}
    ],
    "templates": [{"name": "Kid", "behaviours": {"Probe": {"label": "kid", "hits": 0}}}]})";

TEST(Events, FiringCallsBindingsInOrder) {
    World w;
    w.load(kWired);
    probeLog().clear();
    // Source writes its own line first, then the three bindings answer in the order listed.
    w.engine->dispatch([&] { w.probe("Source").Ping(); });
    EXPECT_EQ(probeLog(), (Log{"src:ping", "second:ping", "first:ping", "second:ping"}));
}

TEST(Events, NothingBoundDoesNothing) {
    World w;
    w.load(kWired);
    probeLog().clear();
    w.engine->dispatch([&] { w.probe("Silent").Ping(); });
    EXPECT_EQ(probeLog(), (Log{"silent:ping"}));
}

TEST(Events, RemovedTargetIsSkipped) {
    World w;
    w.load(kWired);
    w.find("Second").remove();
    // remove() only marks the object, and the end of this frame takes it out. Both bindings to
    // Second are then skipped, while the one to First between them still fires.
    w.frames(1);
    probeLog().clear();
    w.engine->dispatch([&] { w.probe("Source").Ping(); });
    EXPECT_EQ(World::events(), (Log{"src:ping", "first:ping"}));
}

// Anchor carries two behaviours, so a call must pick the right one: only the line of Quiet may
// appear.
constexpr const char* kCalling = R"({"objects": [
    {"name": "Caller", "behaviours": {"Caller": {}}},
    {"name": "Anchor", "behaviours": {"Quiet": {"label": "anchor"}, "Probe": {"label": "probe"}}}]})";

TEST(NamedCalls, ReachTheHandlerWhileTheObjectIsActiveAndSkipItWhileItIsNot) {
    World w;
    w.load(kCalling);
    probeLog().clear();
    w.engine->dispatch([&] { w.find("Caller").get<Caller>()->CallAnchor(); });
    EXPECT_EQ(World::events(), (Log{"anchor:ping"}));
    // The object still exists but sleeps, so the call passes over it without an error.
    w.find("Anchor").setActive(false);
    probeLog().clear();
    w.engine->dispatch([&] { w.find("Caller").get<Caller>()->CallAnchor(); });
    EXPECT_EQ(World::events(), Log{});
}

TEST(NamedCalls, AnUndeclaredCallIsRefusedEvenWhenItsTargetExists) {
    World w;
    w.load(kCalling);
    probeLog().clear();
    Caller& caller = *w.find("Caller").get<Caller>();
    // Refusing is an exception, not a silent skip, and it comes before any handler runs: the log
    // stays empty although Anchor is there and active.
    EXPECT_THROW(caller.CallUndeclared(), std::logic_error);
    EXPECT_EQ(World::events(), Log{});
}

TEST(Events, HandlerOnATemplateChangesEveryLaterCopy) {
    World w;
    w.load(kWired);
    GameObject* kid = w.engine->scene().findTemplate("Kid");
    ASSERT_NE(kid, nullptr);
    // Count runs on the template itself and raises its hits from the 0 in the scene text to 1. The
    // copy made afterwards must start from that 1.
    w.engine->dispatch([&] { kid->get<Probe>()->Count(); });
    GameObject* copy = w.engine->scene().instantiate(TemplateRef{kid->handle()}, {1, 2, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get<Probe>()->hits, 1);
    EXPECT_EQ(copy->position().x, 1.0f);
    EXPECT_EQ(copy->name(), "Kid");
}

TEST(Events, ButtonClicksWhenTheFingerLiftsOverIt) {
    struct Case {
        const char* name;
        Vec2 down;
        Vec2 up;
        bool clicks;
    };
    // The button is anchored at the middle of the screen, so (360, 640) is on it and (10, 10) is
    // well off it. A click needs both the press and the lift on the button.
    const Case cases[] = {
        {"tap on it", {360, 640}, {360, 640}, true},
        {"slide off", {360, 640}, {10, 10}, false},
        {"slide on", {10, 10}, {360, 640}, false},
    };
    for (const Case& c : cases) {
        World w;
        w.load(kWired);
        w.frames(1);
        probeLog().clear();
        w.engine->touchDown(c.down);
        // A frame between press and lift lets the engine see the finger down before it moves or
        // goes.
        w.frames(1);
        w.engine->touchMove(c.up);
        w.engine->touchUp();
        w.frames(1);
        // Compares the outcome with the expectation in both directions, so an unwanted click fails
        // as well as a missing one.
        EXPECT_EQ(World::events() == Log{"first:ping"}, c.clicks) << c.name;
    }
}

// A finger down on the middle of the screen for a frame, then up for one.
void tapTheMiddle(World& w) {
    w.engine->touchDown({360, 640});
    w.frames(1);
    w.engine->touchUp();
    w.frames(1);
}

// The ui text is pasted into the scene as it stands, so it must be a complete JSON object.
struct CoverCase {
    const char* name;
    const char* cover;  // the ui part of a rect over the whole button
    bool clicks;
};

class Covered : public ::testing::TestWithParam<CoverCase> {};

// The button has order 1, so a cover of order 5 lies above it and one of order 0 beneath. Colour
// or a picture makes a rect take touches, while one with text alone lets them through to the
// button.
TEST_P(Covered, AShownPanelTakesTheTouchesInsideItOnlyButtonsAboveItAnswer) {
    World w;
    w.load(std::string(R"({"objects": [
        {"name": "Anchor"},
        {"name": "First", "behaviours": {"Quiet": {"label": "first"}}},
        {"name": "Button", "ui": {"button": true, "size": [200, 100], "order": 1,
         "onClick": [{"object": "First", "class": "Quiet", "handler": "Ping"}]}},
        {"name": "Cover", "ui": )") + GetParam().cover + "}]}");
    w.frames(1);
    probeLog().clear();
    tapTheMiddle(w);
    EXPECT_EQ(World::events() == Log{"first:ping"}, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, Covered,
    ::testing::Values(CoverCase{"FullScreenPanel", R"({"stretch": true, "order": 5, "color": [0, 0, 0, 0.8]})", false},
                      CoverCase{"SmallPanel", R"({"size": [300, 200], "order": 5, "color": [0, 0, 0, 1]})", false},
                      CoverCase{"Picture", R"({"size": [300, 200], "order": 5, "image": true, "picture": "p"})", false},
                      CoverCase{"TextOnly", R"({"stretch": true, "order": 5, "text": "PAUSED"})", true},
                      CoverCase{"PanelBeneath", R"({"stretch": true, "order": 0, "color": [0, 0, 0, 1]})", true}),
    [](const auto& test) { return std::string(test.param.name); });

// The made button has order 3 and the made cover order 5, both above the scene's button of order
// 1. Neither has a binding, so a tap that one of them takes leaves the log empty.
struct MadeCase {
    const char* name;
    const char* made;  // the template copied while the game runs
    bool removed;      // the copy is removed again before the tap
    bool clicks;
};

class MadeWhileRunning : public ::testing::TestWithParam<MadeCase> {};

// UI copied from a template while the game runs takes the touches over the button
// beneath it, as UI the scene came with would, and a removed copy takes none.
TEST_P(MadeWhileRunning, UiAnswersTouchesOnlyWhileItIsThere) {
    const MadeCase& c = GetParam();
    World w;
    w.load(R"({"objects": [
        {"name": "First", "behaviours": {"Quiet": {"label": "first"}}},
        {"name": "Below", "ui": {"button": true, "size": [200, 100], "order": 1,
         "onClick": [{"object": "First", "class": "Quiet", "handler": "Ping"}]}}],
      "templates": [
        {"name": "Button", "ui": {"button": true, "size": [200, 100], "order": 3}},
        {"name": "Cover", "ui": {"stretch": true, "order": 5, "color": [0, 0, 0, 0.8]}}]})");
    w.frames(1);
    Scene& scene = w.engine->scene();
    GameObject* copy = scene.instantiate(TemplateRef{scene.findTemplate(c.made)->handle()}, {});
    if (c.removed) copy->remove();
    // This frame takes a removed copy out of the scene before the tap.
    w.frames(1);
    probeLog().clear();
    tapTheMiddle(w);
    EXPECT_EQ(World::events() == Log{"first:ping"}, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Covers, MadeWhileRunning,
                         ::testing::Values(MadeCase{"Button", "Button", false, false},
                                           MadeCase{"ButtonRemoved", "Button", true, true},
                                           MadeCase{"Cover", "Cover", false, false},
                                           MadeCase{"CoverRemoved", "Cover", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Events, DisabledButtonDoesNotClick) {
    World w;
    w.load(kWired);
    w.find("Button").ui->interactable = false;
    w.frames(1);
    probeLog().clear();
    // Two ways to the button are tried: a direct press, which reports that it was refused, and a
    // tap through the touch input.
    EXPECT_FALSE(w.engine->press(w.find("Button")));
    tapTheMiddle(w);
    EXPECT_TRUE(World::events().empty());
    // A finger put down on a disabled button must not stay counted once it has lifted.
    EXPECT_EQ(w.engine->input().touchCount(), 0);
}

TEST(Events, ButtonAddedByAFragmentIsBound) {
    World w;
    w.engine->loadSceneNow(1);
    w.frames(1);
    probeLog().clear();
    // press() answers true only if the button takes it, and the log line then shows that its
    // binding reached a handler.
    EXPECT_TRUE(w.engine->press(w.find("FragmentButton")));
    EXPECT_EQ(World::events(), (Log{"from-fragment:ping"}));
}

TEST(Events, OneShotsEndWithTheObjectThatPlaysThem) {
    World w;
    w.load(R"({"objects": [{"name": "A", "audio": {}}, {"name": "B", "audio": {}}, {"name": "C", "audio": {}}]})");
    w.find("A").playOneShot("a");
    w.find("B").playOneShot("b");
    w.find("C").playOneShot("c");
    w.find("A").remove();
    w.find("B").setActive(false);
    // The frame completes the removal of A. B still exists but is inactive, which must end its
    // sound too, and C is left to show that other objects' sounds go on.
    w.frames(1);
    EXPECT_EQ(w.backend.recorder().oneShotsPlaying("a"), 0u);
    EXPECT_EQ(w.backend.recorder().oneShotsPlaying("b"), 0u);
    EXPECT_EQ(w.backend.recorder().oneShotsPlaying("c"), 1u);
    w.engine->loadSceneText(R"({"objects": []})", "next scene");
    EXPECT_EQ(w.backend.recorder().oneShotsPlaying("c"), 0u) << "a scene change takes its sounds with it";
}

TEST(Events, TrackStopsWhenItsObjectGoesOrSleeps) {
    World w;
    w.load(R"({"objects": [{"name": "A", "audio": {"clip": "game", "loop": true, "playOnStart": true}},
                           {"name": "B", "audio": {"clip": "start", "loop": true, "playOnStart": true}}]})");
    // Both tracks play straight after loading, before any frame has run.
    EXPECT_EQ(w.backend.recorder().tracksPlaying(), 2u);
    w.find("A").setActive(false);
    // Switching an object off stops its track at once, so no frame is needed here, unlike the
    // removal of B below.
    EXPECT_EQ(w.backend.recorder().tracksPlaying(), 1u);
    w.find("B").remove();
    w.frames(1);
    EXPECT_EQ(w.backend.recorder().tracksPlaying(), 0u);
}

}  // namespace
}  // namespace hg::test
