/*
 * Runs small scenes through the engine and checks which contact and trigger hooks two overlapping
 * bodies receive, in what order and with whose tag. All tests but the last build a World, load
 * JSON, advance some frames and compare what the Probe behaviours logged with the expected lines.
 * That log is shared by the whole process and emptied when a World is constructed, so it has to be
 * read before the next World is made. The last test leaves the engine out and steps Physics
 * directly to look at the raw reports.
 */
#include <gtest/gtest.h>

#include "platform/physics.hpp"
#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;

// Each body must be a complete JSON object, since it is pasted in as it stands. The centres are
// 0.3 apart, less than the reach of the shapes paired here: even radii of 0.2 and 0.5 add up to
// 0.7, so the bodies overlap from the start.
std::string scene(const std::string& bodyA, const std::string& bodyB) {
    return R"({"objects": [
        {"name": "A", "tag": "Alpha", "position": [0, 0], "body": )" + bodyA + R"(, "behaviours": {"Probe": {"label": "a"}}},
        {"name": "B", "tag": "Beta", "position": [0, 0.3], "body": )" + bodyB + R"(, "behaviours": {"Probe": {"label": "b"}}}]})";
}

Log contacts(const std::string& who) {
    Log out;
    // For "a", the line "a:begin Beta" becomes "begin Beta". The search for "first" is
    // case-sensitive, so a line naming the tag FirstZombie would be kept.
    for (const auto& l : World::events())
        if (l.rfind(who + ":", 0) == 0 && l.find("create") == std::string::npos && l.find("first") == std::string::npos)
            out.push_back(l.substr(who.size() + 1));
    return out;
}

struct Pairing {
    const char* name;
    const char* a;
    const char* b;
    // Set when at least one of the two bodies is a trigger; the test then expects trigger hooks in
    // place of contact hooks on both sides.
    bool trigger;
};

// Every pairing the game relies on: walkers against each other, the home and the barrier;
// bullets and blades (moved) against walkers and static defences; trigger zones against walkers.
const Pairing kPairings[] = {
    {"dynamic_dynamic", R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "dynamic", "radius": 1.0})", false},
    {"dynamic_static", R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "static", "shape": "box", "size": [4, 4]})", false},
    {"moved_dynamic", R"({"kind": "moved", "radius": 0.2})", R"({"kind": "dynamic", "radius": 1.0})", false},
    {"moved_static", R"({"kind": "moved", "radius": 0.2})", R"({"kind": "static", "shape": "box", "size": [4, 4]})", false},
    {"moved_moved", R"({"kind": "moved", "radius": 0.2})", R"({"kind": "moved", "radius": 0.5})", false},
    {"trigger_dynamic", R"({"kind": "static", "radius": 1, "trigger": true})", R"({"kind": "dynamic", "radius": 1.0})", true},
    {"moved_trigger_dynamic", R"({"kind": "moved", "radius": 1, "trigger": true})", R"({"kind": "dynamic", "radius": 1.0})", true},
    {"moved_trigger_static", R"({"kind": "moved", "radius": 1, "trigger": true})", R"({"kind": "static", "shape": "box", "size": [1, 1]})", true},
};

// Contact groups: each body must be among the groups the other one contacts.
const Pairing kGroupedPairings[] = {
    {"same_group_trigger", R"({"kind": "static", "radius": 1, "trigger": true, "contactGroup": 1, "contactsWith": [1]})",
     R"({"kind": "moved", "radius": 0.2, "trigger": true, "contactGroup": 1, "contactsWith": [1]})", true},
    {"listed_group", R"({"kind": "dynamic", "radius": 1.0, "contactGroup": 2, "contactsWith": [0, 2]})",
     R"({"kind": "dynamic", "radius": 1.0})", false},
};

class Pairings : public ::testing::TestWithParam<Pairing> {};

TEST_P(Pairings, ReportBeginContinueEndWithTheOtherTag) {
    const Pairing& p = GetParam();
    World w;
    w.load(scene(p.a, p.b));
    w.frames(3);  // two physics steps while touching
    // Far outside the largest shape, whose half size is 2, so the next step finds the two apart.
    w.find("B").setPosition({10, 10, 0});
    w.frames(2);  // one more step: apart
    if (p.trigger) {
        // The second touching step adds no line for a trigger pair, while a solid pair logs
        // "continue" for it.
        EXPECT_EQ(contacts("a"), (Log{"tbegin Beta", "tend Beta"}));
        EXPECT_EQ(contacts("b"), (Log{"tbegin Alpha", "tend Alpha"}));
    } else {
        EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta"}));
        EXPECT_EQ(contacts("b"), (Log{"begin Alpha", "continue Alpha", "end Alpha"}));
    }
}

// GoogleTest needs these names unique within the suite and free of spaces, so they come from the
// table.
INSTANTIATE_TEST_SUITE_P(Physics, Pairings, ::testing::ValuesIn(kPairings),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Groups, Pairings, ::testing::ValuesIn(kGroupedPairings),
                         [](const auto& test) { return std::string(test.param.name); });

// A catcher that contacts its own group only hears nothing of a walker or a body of
// another group passing through it, and they nothing of it.
TEST(Physics, BodiesOutsideEachOthersContactGroupsNeverTouch) {
    const char* catcher = R"({"kind": "static", "radius": 1, "trigger": true, "contactGroup": 1, "contactsWith": [1]})";
    // Neither body is in group 1, the only one the catcher lists. The failure message prints the
    // body's JSON, which tells the two cases apart.
    for (const char* other : {R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "moved", "radius": 0.2, "contactGroup": 2})"}) {
        World w;
        w.load(scene(catcher, other));
        w.frames(4);
        EXPECT_EQ(contacts("a"), Log{}) << other;
        EXPECT_EQ(contacts("b"), Log{}) << other;
    }
}

TEST(Physics, ColliderSwitchedToTriggerEndsTheSolidContact) {
    World w;
    w.load(scene(R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "static", "shape": "box", "size": [4, 4]})"));
    w.frames(3);
    w.find("A").setColliderTrigger(true);
    w.frames(6);
    // Going from solid to trigger closes the solid contact before the trigger one opens. The
    // further steps spent inside add nothing, so "tbegin" stays the last line.
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta", "tbegin Beta"}));
    w.find("A").setColliderTrigger(false);
    w.frames(2);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta", "tbegin Beta", "tend Beta", "begin Beta", "continue Beta"}));
}

TEST(Physics, RemovedPartnerEndsTheContactAtTheEndOfTheFrame) {
    World w;
    w.load(scene(R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "static", "shape": "box", "size": [4, 4]})"));
    w.frames(2);
    w.find("B").remove();
    w.frames(1);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "end Beta"}));
    EXPECT_EQ(contacts("b"), (Log{"begin Alpha"})) << "a removed object hears nothing more";
    w.frames(3);
    // Three more frames without the partner must not repeat the end.
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "end Beta"}));
}

TEST(Physics, WallHoldsAWalkerPushedEveryStep) {
    World w;
    w.load(R"({"objects": [
        {"name": "A", "tag": "FirstZombie", "position": [0, 2], "body": {"kind": "dynamic", "radius": 0.4},
         "behaviours": {"Probe": {"label": "a", "speed": 2}}},
        {"name": "Home", "tag": "Home", "position": [0, 0], "body": {"kind": "static", "shape": "box", "size": [6, 1]},
         "behaviours": {"Probe": {"label": "h"}}}]})");
    // The walker has 1.1 to cover at speed 2, about 0.55 of the 2 seconds run here, and presses on
    // the wall for the rest.
    w.frames(120);
    const Log a = contacts("a");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), "begin Home");
    EXPECT_GT(std::count(a.begin(), a.end(), "continue Home"), 40) << "a contact continues every step while pressed";
    // At rest its centre is at the wall's half height plus its own radius, 0.5 + 0.4 = 0.9; the
    // two bounds allow 0.1 either way.
    EXPECT_GT(w.find("A").position().y, 0.8f) << "the wall holds it";
    EXPECT_LT(w.find("A").position().y, 1.0f) << "it walked down to the wall";
}

// A reused slot's generation must survive the trip through Box2D on every target,
// 32-bit ones included, or a report would reach the slot's dead former object.
TEST(Physics, ReportsCarryTheWholeHandleOfEachBody) {
    Physics physics;
    BodyPart a;
    BodyPart b;
    b.kind = BodyKind::Static;
    // Both generations have their top bit set, so one cut short or stored in fewer bits would no
    // longer compare equal below.
    const Handle ha{3, 0xfffffffeu};
    const Handle hb{7, 0x80000001u};
    physics.addBody(ha, a, {0, 0}, 0, true);
    physics.addBody(hb, b, {0, 0.3f}, 0, true);
    std::vector<ContactReport> reports;
    physics.step(reports);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].a, ha);
    EXPECT_EQ(reports[0].b, hb);
}

}  // namespace
}  // namespace hg::test
