// A velocity a behaviour holds for its own body: given before every world step while
// the behaviour would get physics steps, in place of its own physics step.
#include <gtest/gtest.h>

#include <functional>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;

// Holds (0, -speed) from its first frame; its own physics step, when it gets one,
// sets the opposite, so a test can tell the two apart.
class Holder : public Behaviour {
    HG_BEHAVIOUR(Holder);
    std::string label = "h";
    float speed = 2.0f;
    static void describe(Describe<Holder>& d) { d.FIELD(label).FIELD(speed); }
    void onFirstFrame() override { holdVelocity(Vec2{0.0f, -speed}); }
    void onPhysicsStep(float) override {
        probeLog().push_back(label + ":step");
        object().setVelocity({0.0f, speed});
    }
};

struct HeldWorld : World {
    HeldWorld() {
        registry.add<Holder>();
        load(R"({"objects": [{"name": "A", "body": {"kind": "dynamic", "radius": 0.4},
                              "behaviours": {"Holder": {}}}]})");
        frames(3);
        handle = find("A").handle();
    }
    GameObject& a() { return *engine->scene().get(handle); }
    Holder& holder() { return *a().get<Holder>(); }
    Handle handle;
};

struct HeldCase {
    const char* name;
    std::function<void(HeldWorld&)> change;
    Vec2 velocity;  // after the next step, with nothing to push it
    bool ownStep;   // the behaviour's own physics step ran
};

const HeldCase kHeldCases[] = {
    {"Held", [](HeldWorld&) {}, {0.0f, -2.0f}, false},
    {"Changed", [](HeldWorld& w) { w.holder().holdVelocity(Vec2{1.0f, 0.0f}); }, {1.0f, 0.0f}, false},
    {"Released", [](HeldWorld& w) { w.holder().holdVelocity(std::nullopt); }, {0.0f, 2.0f}, true},
    {"Disabled", [](HeldWorld& w) { w.holder().setEnabled(false); }, {3.0f, 0.0f}, false},
    {"EnabledAgain",
     [](HeldWorld& w) {
         w.holder().setEnabled(false);
         w.frames(2);
         w.a().setVelocity({3.0f, 0.0f});
         w.holder().setEnabled(true);
     },
     {0.0f, -2.0f}, false},
    {"ChangedWhileDisabled",
     [](HeldWorld& w) {
         w.holder().setEnabled(false);
         w.holder().holdVelocity(Vec2{1.0f, 0.0f});
     },
     {3.0f, 0.0f}, false},
    {"Deactivated", [](HeldWorld& w) { w.a().setActive(false); }, {3.0f, 0.0f}, false},
    {"ActiveAgain",
     [](HeldWorld& w) {
         w.a().setActive(false);
         w.frames(2);
         w.a().setActive(true);
     },
     {0.0f, -2.0f}, false},
};

class HeldVelocity : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldVelocity, IsGivenWhileTheBehaviourWouldGetPhysicsSteps) {
    const HeldCase& c = GetParam();
    HeldWorld w;
    // Pushed sideways, as a crowd would push it.
    w.a().setVelocity({3.0f, 0.0f});
    c.change(w);
    probeLog().clear();
    w.frames(2);
    const Vec2 v = w.a().velocity();
    EXPECT_FLOAT_EQ(v.x, c.velocity.x);
    EXPECT_FLOAT_EQ(v.y, c.velocity.y);
    EXPECT_EQ(!probeLog().empty(), c.ownStep);
}

INSTANTIATE_TEST_SUITE_P(Physics, HeldVelocity, ::testing::ValuesIn(kHeldCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(HeldVelocity, IsNotGivenBeforeTheFirstFrameNorAfterRemoval) {
    HeldWorld w;
    Scene& scene = w.engine->scene();
    GameObject& b = scene.createObject("B");
    b.setPosition({5.0f, 0.0f, 0.0f});
    b.body.emplace();
    scene.addBody(b);
    Holder& h = scene.addBehaviour<Holder>(b);
    h.holdVelocity(Vec2{5.0f, 0.0f});
    // A step before its first frame: one frame of more than a step, run by hand.
    scene.runPhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(b.velocity().x, 0.0f);
    w.frames(2);
    EXPECT_FLOAT_EQ(b.velocity().y, -2.0f) << "its first frame held its own walk";
    // Removed, it keeps to the end of the frame, and its body goes still.
    b.remove();
    b.setVelocity({3.0f, 0.0f});
    scene.runPhysicsStep(0.02f);
    EXPECT_FLOAT_EQ(b.velocity().x, 3.0f);
}

// The physics-step pass visits only objects that take steps, yet in the order of a
// pass over all of them: an object that starts taking steps after others joined
// comes in its place.
TEST(PhysicsStepOrder, IsTheOrderObjectsJoinedWhateverTookStepsLater) {
    HeldWorld w;
    w.load(R"({"objects": [
        {"name": "Early"},
        {"name": "A", "body": {"kind": "dynamic", "radius": 0.4}, "behaviours": {"Holder": {"label": "a"}}},
        {"name": "B", "behaviours": {"Probe": {"label": "b"}}},
        {"name": "C", "body": {"kind": "dynamic", "radius": 0.4}, "behaviours": {"Holder": {"label": "c"}}}]})");
    w.frames(2);
    Scene& scene = w.engine->scene();
    scene.addBehaviour<Probe>(w.find("Early")).label = "early";
    w.probe<Holder>("C").holdVelocity(std::nullopt);
    w.frames(1);  // the new probe's first frame
    probeLog().clear();
    scene.runPhysicsStep(0.02f);
    EXPECT_EQ(probeLog(), (Log{"early:step", "b:step", "c:step"}));
    w.probe<Holder>("A").holdVelocity(std::nullopt);
    w.probe<Holder>("C").holdVelocity(Vec2{});
    probeLog().clear();
    scene.runPhysicsStep(0.02f);
    EXPECT_EQ(probeLog(), (Log{"early:step", "a:step", "b:step"}));
}

}  // namespace
}  // namespace hg::test
