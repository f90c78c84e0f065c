#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;

TEST(Lifecycle, CreationOfTheWholeSceneComesBeforeAnyFirstFrame) {
    World w;
    w.load(R"({"objects": [
        {"name": "A", "behaviours": {"Probe": {"label": "a"}}},
        {"name": "B", "behaviours": {"Probe": {"label": "b"}}, "children": [
            {"name": "C", "behaviours": {"Probe": {"label": "c"}}}]}]})");
    EXPECT_EQ(probeLog(), (Log{"a:create", "b:create", "c:create"}));
    w.frames(1);
    // 1/60 s is less than one physics step: the first frame has none.
    EXPECT_EQ(probeLog(), (Log{"a:create", "b:create", "c:create", "a:first", "b:first", "c:first", "a:frame",
                               "b:frame", "c:frame"}));
}

TEST(Lifecycle, FrameOrderIsFirstFramesThenStepsThenFrames) {
    World w;
    w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {"label": "a"}}}]})");
    probeLog().clear();
    w.frames(3);
    // Steps fall due at 0.02 s and 0.04 s of game time: in frames 2 and 3.
    EXPECT_EQ(probeLog(), (Log{"a:first", "a:frame", "a:step", "a:frame", "a:step", "a:frame"}));
}

TEST(Lifecycle, TimeScaleZeroRunsFramesWithZeroTimeAndNoSteps) {
    World w;
    w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {"label": "a"}}}]})");
    w.engine->setTimeScale(0.0f);
    probeLog().clear();
    w.frames(10);
    EXPECT_EQ(probeLog(), (Log{"a:first", "a:frame0", "a:frame0", "a:frame0", "a:frame0", "a:frame0", "a:frame0",
                               "a:frame0", "a:frame0", "a:frame0", "a:frame0"}));
    EXPECT_EQ(w.engine->gameTime(), 0.0);
}

TEST(Lifecycle, StepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    for (const Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 25}, Case{2.0f, 30, 50}, Case{1.0f, 6, 5}}) {
        World w;
        w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {}}}]})");
        w.engine->setTimeScale(c.scale);
        w.frames(c.frames);
        EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "p:step"), c.steps) << "scale " << c.scale;
    }
}

// A scale beyond reason, or a frame after a long stall, never runs more steps
// than a frame can hold: the frame always ends.
TEST(Lifecycle, AFrameRunsABoundedNumberOfSteps) {
    struct Case {
        float scale;
        double frame;
        float scaleKept;
        long steps;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{2147483648.0f, 1.0 / 60.0, Engine::kMaxTimeScale, 83},
                         Case{inf, 0.1, Engine::kMaxTimeScale, Engine::kMaxPhysicsStepsPerFrame},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.1, 0.0f, 0},
                         Case{-inf, 0.1, 0.0f, 0},
                         Case{1.0f, 1e9, 1.0f, Engine::kMaxPhysicsStepsPerFrame}}) {
        World w;
        w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {}}}]})");
        w.engine->setTimeScale(c.scale);
        EXPECT_EQ(w.engine->timeScale(), c.scaleKept) << "scale " << c.scale;
        probeLog().clear();
        w.engine->frame(c.frame);
        EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "p:step"), c.steps) << "scale " << c.scale;
        // The time beyond the cap is dropped, not carried into the next frame.
        probeLog().clear();
        w.engine->setTimeScale(1.0f);
        w.engine->frame(1.0 / 60.0);
        EXPECT_LE(std::count(probeLog().begin(), probeLog().end(), "p:step"), 1) << "scale " << c.scale;
    }
}

TEST(Lifecycle, DisabledBehaviourGetsItsFirstFrameOnlyOnceEnabled) {
    World w;
    w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {"label": "a", "enabled": false}}}]})");
    w.frames(5);
    EXPECT_EQ(probeLog(), (Log{"a:create"}));
    w.probe("A").setEnabled(true);
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"a:create", "a:first"}));
    w.probe("A").setEnabled(false);
    w.probe("A").setEnabled(true);
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"a:create", "a:first"})) << "the first frame runs once";
}

TEST(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    World w;
    w.load(R"({"objects": [{"name": "A", "active": false, "behaviours": {"Probe": {"label": "a"}}}]})");
    w.frames(2);
    EXPECT_TRUE(probeLog().empty());
    EXPECT_EQ(w.engine->scene().find("A"), nullptr) << "look-up by name sees active objects only";
    GameObject* a = w.engine->scene().get(w.engine->scene().objects().front());
    a->setActive(true);
    EXPECT_EQ(probeLog(), (Log{"a:create"}));
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"a:create", "a:first"}));
}

TEST(Lifecycle, ObjectCreatedDuringAPassJoinsTheNextFrame) {
    World w;
    w.load(R"({
        "objects": [{"name": "Maker", "behaviours": {"Probe": {"label": "m", "spawn": "@Kid"}}}],
        "templates": [{"name": "Kid", "behaviours": {"Probe": {"label": "k"}}}]})");
    w.frames(1);
    probeLog().clear();
    w.engine->dispatch([&] { w.probe("Maker").Spawn(); });
    EXPECT_EQ(probeLog(), (Log{"k:create"})) << "creation steps of a copy run at once";
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"k:create", "k:first"}));
}

// On its first frame, makes its targets active, in the order listed.
class Waker : public Behaviour {
    HG_BEHAVIOUR(Waker);
    std::vector<ObjectRef> targets;
    static void describe(Describe<Waker>& d) { d.FIELD(targets); }
    void onFirstFrame() override {
        probeLog().push_back("wake");
        for (ObjectRef t : targets)
            if (GameObject* o = scene().get(t)) o->setActive(true);
    }
};

// Objects woken by a first frame: one further on in the scene has its first frame in
// the same pass, one the pass has gone by waits for the next frame.
TEST(Lifecycle, AnObjectWokenDuringTheFirstFramesJoinsThePassUnlessItWasPassed) {
    World w;
    w.registry.add<Waker>();
    w.load(R"({"objects": [
        {"name": "Early", "active": false, "behaviours": {"Probe": {"label": "early"}}},
        {"name": "Waker", "behaviours": {"Waker": {"targets": ["Late", "Early"]}}},
        {"name": "Late", "active": false, "behaviours": {"Probe": {"label": "late"}}}]})");
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"wake", "late:create", "early:create", "late:first"}));
    probeLog().clear();
    w.frames(1);
    EXPECT_EQ(World::events(), (Log{"early:first"}));
}

TEST(Lifecycle, RemovalHappensAtTheEndOfTheFrame) {
    World w;
    w.load(R"({"objects": [{"name": "A", "behaviours": {"Probe": {"label": "a"}}},
                           {"name": "B", "behaviours": {"Probe": {"label": "b"}}}]})");
    w.frames(1);
    GameObject& a = w.find("A");
    a.remove();
    EXPECT_EQ(w.engine->scene().find("A"), &a) << "still found until the frame ends";
    EXPECT_TRUE(a.removing());
    const Handle h = a.handle();
    w.frames(1);
    EXPECT_EQ(w.engine->scene().find("A"), nullptr);
    EXPECT_EQ(w.engine->scene().get(h), nullptr) << "a stale handle finds nothing";
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "a:frame"), 1) << "a removed object gets no more frames";
}

// Objects A, B and C, in that order, each with one behaviour of `cls` labelled a, b and c.
void loadAbc(World& w, const std::string& cls) {
    std::string objects;
    for (const char* name : {"A", "B", "C"}) {
        const std::string label(1, static_cast<char>(name[0] - 'A' + 'a'));
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "behaviours": {")" + cls +
                   R"(": {"label": ")" + label + R"("}}})";
    }
    w.load(R"({"objects": [)" + objects + "]}");
}

// A second frame listener, for objects that already carry a probe.
class Ticker : public Behaviour {
    HG_BEHAVIOUR(Ticker);
    std::string label = "t";
    static void describe(Describe<Ticker>& d) { d.FIELD(label); }
    void onFrame(float) override { probeLog().push_back(label + ":frame"); }
};

struct AddedCase {
    const char* name;
    const char* target;  // the object that gets a ticker; "" a new object made for it
    Log frame;           // one frame's log, once the ticker has started
};

class BehaviourAddedWhileRunning : public ::testing::TestWithParam<AddedCase> {};

// Frames keep the order of the objects and, within one, of its behaviours, wherever a
// behaviour is added; a removed object between them takes its frames with it.
TEST_P(BehaviourAddedWhileRunning, HearsFramesInItsObjectsPlace) {
    const AddedCase& c = GetParam();
    World w;
    w.registry.add<Ticker>();
    loadAbc(w, "Probe");
    w.frames(1);
    Scene& scene = w.engine->scene();
    GameObject& target = *c.target ? w.find(c.target) : scene.createObject("New");
    scene.addBehaviour<Ticker>(target).label = std::string("t") + (*c.target ? c.target : "new");
    w.find("B").remove();
    w.frames(1);
    probeLog().clear();
    w.frames(1);
    Log frames;
    for (const std::string& l : probeLog())
        if (l.ends_with(":frame")) frames.push_back(l);
    EXPECT_EQ(frames, c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, BehaviourAddedWhileRunning,
    ::testing::Values(AddedCase{"ToTheFirstObject", "A", {"a:frame", "tA:frame", "c:frame"}},
                      AddedCase{"ToTheLastObject", "C", {"a:frame", "c:frame", "tC:frame"}},
                      AddedCase{"ToANewObject", "", {"a:frame", "c:frame", "tnew:frame"}},
                      AddedCase{"ToTheRemovedObject", "B", {"a:frame", "c:frame"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Logs its frames, and from one of them turns another dozer's frames on or off.
class Dozer : public Behaviour {
    HG_BEHAVIOUR(Dozer);
    std::string label = "d";
    static void describe(Describe<Dozer>& d) { d.FIELD(label); }
    void onFrame(float) override {
        probeLog().push_back(label + ":frame");
        if (Dozer* other = std::exchange(turns, nullptr)) other->hearFrames(turnOn);
    }
    Dozer* turns = nullptr;
    bool turnOn = false;
};

struct DozeCase {
    const char* name;
    std::vector<std::pair<const char*, bool>> before;  // frames turned on or off between frames
    const char* actor;                                 // turns `target`'s frames from its own frame
    const char* target;
    bool turnOn;
    Log first;   // the frame in which the actor acts
    Log second;  // the frame after it
};

class FramesTurned : public ::testing::TestWithParam<DozeCase> {};

// A behaviour's frames turned off are skipped from the moment they are turned off, and
// turned on again they come in their place, in the very pass where that happens.
TEST_P(FramesTurned, SkipOrRunFromTheMomentTheyAreTurned) {
    const DozeCase& c = GetParam();
    World w;
    w.registry.add<Dozer>();
    loadAbc(w, "Dozer");
    w.frames(1);
    for (const auto& [name, on] : c.before) w.probe<Dozer>(name).hearFrames(on);
    if (*c.actor) {
        w.probe<Dozer>(c.actor).turns = &w.probe<Dozer>(c.target);
        w.probe<Dozer>(c.actor).turnOn = c.turnOn;
    }
    probeLog().clear();
    w.frames(1);
    EXPECT_EQ(probeLog(), c.first);
    probeLog().clear();
    w.frames(1);
    EXPECT_EQ(probeLog(), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, FramesTurned,
    ::testing::Values(
        DozeCase{"Off", {{"B", false}}, "", "", false, {"a:frame", "c:frame"}, {"a:frame", "c:frame"}},
        DozeCase{"OffAndOnAgain", {{"B", false}, {"B", true}}, "", "", false, {"a:frame", "b:frame", "c:frame"},
                 {"a:frame", "b:frame", "c:frame"}},
        DozeCase{"OnByAnEarlierOne", {{"B", false}}, "A", "B", true, {"a:frame", "b:frame", "c:frame"},
                 {"a:frame", "b:frame", "c:frame"}},
        DozeCase{"OffByAnEarlierOne", {}, "A", "C", false, {"a:frame", "b:frame"}, {"a:frame", "b:frame"}},
        DozeCase{"OffByALaterOne", {}, "C", "A", false, {"a:frame", "b:frame", "c:frame"}, {"b:frame", "c:frame"}},
        DozeCase{"OnByALaterOne", {{"A", false}}, "C", "A", true, {"b:frame", "c:frame"},
                 {"a:frame", "b:frame", "c:frame"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct RemovalCase {
    const char* name;
    std::vector<const char*> removed;  // in the order asked
    Log ends;                          // what the wall hears
};

class RemovedTogether : public ::testing::TestWithParam<RemovalCase> {};

// Objects removed in one frame go in the order they joined the scene, however they
// were asked: their partners hear the contacts end in that order.
TEST_P(RemovedTogether, GoInTheOrderTheyJoined) {
    const RemovalCase& c = GetParam();
    World w;
    w.load(R"({"objects": [
        {"name": "Wall", "position": [0, 0], "body": {"kind": "static", "shape": "box", "size": [8, 1]},
         "behaviours": {"Probe": {"label": "w"}}},
        {"name": "A", "tag": "Alpha", "position": [-2, 0.8], "body": {"kind": "dynamic", "radius": 0.4}},
        {"name": "B", "tag": "Beta", "position": [0, 0.8], "body": {"kind": "dynamic", "radius": 0.4}, "children": [
          {"name": "Kid", "tag": "Kid", "position": [2, 0], "body": {"kind": "dynamic", "radius": 0.4}}]}]})");
    w.frames(3);
    // No step comes between the removals and the end of the frame, so the ends are the removals' own.
    w.engine->setTimeScale(0.0f);
    probeLog().clear();
    for (const char* name : c.removed) w.find(name).remove();
    w.frames(1);
    Log ends;
    for (const std::string& l : probeLog())
        if (l.rfind("w:end", 0) == 0) ends.push_back(l);
    EXPECT_EQ(ends, c.ends);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, RemovedTogether,
    ::testing::Values(RemovalCase{"InJoinOrder", {"A", "B"}, {"w:end Alpha", "w:end Beta", "w:end Kid"}},
                      RemovalCase{"InReverse", {"Kid", "B", "A"}, {"w:end Alpha", "w:end Beta", "w:end Kid"}},
                      RemovalCase{"TwiceOver", {"B", "Kid", "B"}, {"w:end Beta", "w:end Kid"}}),
    [](const auto& test) { return std::string(test.param.name); });

struct NameCase {
    const char* name;
    std::vector<const char*> removed;      // labels of twins removed, a frame before the look-up
    std::vector<const char*> deactivated;  // labels of twins made inactive
    bool copy;                             // a twin copied from the template after that
    const char* found;                     // the label found; "" none
};

class LookUpByName : public ::testing::TestWithParam<NameCase> {};

// A name finds the first object bearing it, in creation order, that is active and not yet gone.
TEST_P(LookUpByName, FindsTheFirstActiveObjectStillThere) {
    const NameCase& c = GetParam();
    World w;
    w.load(R"({"objects": [{"name": "Other", "behaviours": {"Probe": {"label": "other"}}}],
               "templates": [{"name": "Twin", "behaviours": {"Probe": {}}}]})");
    Scene& scene = w.engine->scene();
    const auto copyTwin = [&](const char* label) {
        scene.instantiate(TemplateRef{scene.findTemplate("Twin")->handle()}, {})->get<Probe>()->label = label;
    };
    for (const char* label : {"one", "two", "three"}) copyTwin(label);
    const auto twin = [&](const std::string& label) -> GameObject& {
        for (Handle h : scene.objects())
            if (GameObject* o = scene.get(h); o && o->get<Probe>()->label == label) return *o;
        throw std::runtime_error("no twin " + label);
    };
    for (const char* label : c.removed) twin(label).remove();
    for (const char* label : c.deactivated) twin(label).setActive(false);
    w.frames(1);
    if (c.copy) copyTwin("copy");
    const GameObject* found = scene.find("Twin");
    EXPECT_EQ(found ? found->get<Probe>()->label : "", c.found);
    EXPECT_EQ(scene.find("Other"), &twin("other"));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, LookUpByName,
    ::testing::Values(NameCase{"TheFirstOfAll", {}, {}, false, "one"},
                      NameCase{"PastAnInactiveOne", {}, {"one"}, false, "two"},
                      NameCase{"PastRemovedOnes", {"one", "two"}, {}, false, "three"},
                      NameCase{"NoneLeft", {"one", "two", "three"}, {}, false, ""},
                      NameCase{"ACopyMadeOnceTheRestAreGone", {"one", "two"}, {"three"}, true, "copy"},
                      NameCase{"AnOlderOneBeforeACopy", {}, {"one"}, true, "two"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Lifecycle, AnObjectMovedUnderAnotherParentKeepsItsWorldPlaceAndFollowsTheNewOne) {
    World w;
    w.load(R"({"objects": [{"name": "Holder", "position": [1, 2, 0], "active": false},
                           {"name": "Old", "position": [5, 5, 0], "children": [
                             {"name": "Bar", "position": [1, 0, 0], "behaviours": {"Probe": {"label": "bar"}}}]}]})");
    w.frames(1);
    GameObject& bar = w.find("Bar");
    GameObject* holder = w.engine->scene().get(w.engine->scene().objects().front());
    bar.setParent(holder);
    EXPECT_EQ(bar.parent(), holder);
    EXPECT_TRUE(w.find("Old").children().empty());
    EXPECT_FLOAT_EQ(bar.position().x, 6.0f);
    EXPECT_FLOAT_EQ(bar.position().y, 5.0f);
    EXPECT_FALSE(bar.activeInHierarchy()) << "under an inactive holder it sleeps";
    probeLog().clear();
    w.frames(1);
    EXPECT_TRUE(probeLog().empty());
    holder->setActive(true);
    holder->setPosition({2, 2, 0});
    EXPECT_FLOAT_EQ(bar.position().x, 7.0f);
    EXPECT_THROW(holder->setParent(&bar), std::logic_error) << "no object hangs under itself";
}

TEST(Lifecycle, WhatIsRemovedAlongGoesWithItsObjectHoweverItGoes) {
    World w;
    w.load(R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})");
    w.frames(1);
    GameObject& a = w.find("A");
    GameObject& b = w.find("B");
    a.removeAlong(b.handle());
    b.removeAlong(a.handle());  // tied both ways, removal still ends
    a.remove();
    EXPECT_TRUE(b.removing());
    EXPECT_FALSE(w.find("C").removing());
    w.frames(1);
    EXPECT_EQ(w.engine->scene().find("B"), nullptr);
}

}  // namespace
}  // namespace hg::test
