/*
 * Checks what the physics layer reports about touching bodies and where it leaves them. Most tests
 * load a JSON scene into a World, run frames and read back what the probes logged; scene() builds
 * the usual pair of overlapping bodies and contacts() picks one probe's lines out of the log. That
 * log keeps growing while a test runs, so a later expectation repeats the earlier entries. Tables
 * of cases feed the parametrised tests. Two parts call Physics directly: the handle test, and
 * ContactStory, which makes random changes and compares each step's reports with its own record of
 * touching pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <tuple>

#include "platform/physics/physics.hpp"
#include "platform/probe.hpp"

namespace hg::test {
namespace {

using Log = std::vector<std::string>;

// The bodies stand 0.3 apart, so the shapes in the tables overlap from the start: radii 0.2 and
// 1.0, for instance, reach 1.2. Each argument is a whole JSON object pasted in as the body's
// value.
std::string scene(const std::string& bodyA, const std::string& bodyB) {
    return R"({"objects": [
        {"name": "A", "tag": "Alpha", "position": [0, 0], "body": )" + bodyA + R"(, "behaviours": {"Probe": {"label": "a"}}},
        {"name": "B", "tag": "Beta", "position": [0, 0.3], "body": )" + bodyB + R"(, "behaviours": {"Probe": {"label": "b"}}}]})";
}

// Keeps the lines starting with "who:" and cuts that prefix off, so "a:begin Beta" comes back as
// "begin Beta". Lines containing "create" or "first" anywhere are dropped; the match is
// case-sensitive, so a tag such as "FirstZombie" does not lose its lines.
Log contacts(const std::string& who) {
    Log out;
    for (const auto& l : World::events())
        if (l.rfind(who + ":", 0) == 0 && l.find("create") == std::string::npos && l.find("first") == std::string::npos)
            out.push_back(l.substr(who.size() + 1));
    return out;
}

struct Pairing {
    const char* name;
    const char* a;
    const char* b;
    // True when either body is a trigger: the pair then reports tbegin and tend, with nothing in
    // between.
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

// One fixture for both tables below, so a grouped pairing must give the same sequence of reports
// as an ungrouped one.
class Pairings : public ::testing::TestWithParam<Pairing> {};

TEST_P(Pairings, ReportBeginContinueEndWithTheOtherTag) {
    const Pairing& p = GetParam();
    World w;
    w.load(scene(p.a, p.b));
    w.frames(3);  // two physics steps while touching
    // About 14 units from A, far beyond the reach of any shape in the tables.
    w.find("B").setPosition({10, 10, 0});
    w.frames(2);  // one more step: apart
    // Each side must hear the other's tag, never its own. Only solid contacts repeat while they
    // last; a trigger that stays overlapped is silent until it ends.
    if (p.trigger) {
        EXPECT_EQ(contacts("a"), (Log{"tbegin Beta", "tend Beta"}));
        EXPECT_EQ(contacts("b"), (Log{"tbegin Alpha", "tend Alpha"}));
    } else {
        EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta"}));
        EXPECT_EQ(contacts("b"), (Log{"begin Alpha", "continue Alpha", "end Alpha"}));
    }
}

// The name field becomes part of the test's name, so gtest needs it unique within its table and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Physics, Pairings, ::testing::ValuesIn(kPairings),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Groups, Pairings, ::testing::ValuesIn(kGroupedPairings),
                         [](const auto& test) { return std::string(test.param.name); });

// A catcher that contacts its own group only hears nothing of a walker or a body of
// another group passing through it, and they nothing of it.
TEST(Physics, BodiesOutsideEachOthersContactGroupsNeverTouch) {
    const char* catcher = R"({"kind": "static", "radius": 1, "trigger": true, "contactGroup": 1, "contactsWith": [1]})";
    // The walker gives no group and the other body gives group 2; the catcher lists only group 1.
    // One side's refusal is enough: in the listed_group pairing above, a body that names no groups
    // does touch one of group 2.
    for (const char* other : {R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "moved", "radius": 0.2, "contactGroup": 2})"}) {
        World w;
        w.load(scene(catcher, other));
        w.frames(4);
        EXPECT_EQ(contacts("a"), Log{}) << other;
        EXPECT_EQ(contacts("b"), Log{}) << other;
    }
}

// The bodies overlap throughout, so the switch alone has to close the contact of the old sort and
// open one of the new sort, in that order. The six frames as a trigger add a single tbegin, and
// switching back gives tend before the solid begin.
TEST(Physics, ColliderSwitchedToTriggerEndsTheSolidContact) {
    World w;
    w.load(scene(R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "static", "shape": "box", "size": [4, 4]})"));
    w.frames(3);
    w.find("A").setColliderTrigger(true);
    w.frames(6);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta", "tbegin Beta"}));
    w.find("A").setColliderTrigger(false);
    w.frames(2);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "continue Beta", "end Beta", "tbegin Beta", "tend Beta", "begin Beta", "continue Beta"}));
}

// The survivor gets its end instead of another continue in the frame of the removal. The three
// further frames make sure that the end is not reported a second time.
TEST(Physics, RemovedPartnerEndsTheContactAtTheEndOfTheFrame) {
    World w;
    w.load(scene(R"({"kind": "dynamic", "radius": 1.0})", R"({"kind": "static", "shape": "box", "size": [4, 4]})"));
    w.frames(2);
    w.find("B").remove();
    w.frames(1);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "end Beta"}));
    EXPECT_EQ(contacts("b"), (Log{"begin Alpha"})) << "a removed object hears nothing more";
    w.frames(3);
    EXPECT_EQ(contacts("a"), (Log{"begin Beta", "end Beta"}));
}

// The wall's top is at y = 0.5 and the walker's radius is 0.4, so it should rest near y = 0.9; the
// bounds 0.8 and 1.0 bracket that. It starts at y = 2, so it has 1.1 to walk, or 0.55 s at speed
// 2, and presses for the rest of the 120 frames.
TEST(Physics, WallHoldsAWalkerPushedEveryStep) {
    World w;
    w.load(R"({"objects": [
        {"name": "A", "tag": "FirstZombie", "position": [0, 2], "body": {"kind": "dynamic", "radius": 0.4},
         "behaviours": {"Probe": {"label": "a", "speed": 2}}},
        {"name": "Home", "tag": "Home", "position": [0, 0], "body": {"kind": "static", "shape": "box", "size": [6, 1]},
         "behaviours": {"Probe": {"label": "h"}}}]})");
    w.frames(120);
    const Log a = contacts("a");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), "begin Home");
    EXPECT_GT(std::count(a.begin(), a.end(), "continue Home"), 40) << "a contact continues every step while pressed";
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
    // Both generations have the top bit set, so a handle cut short or squeezed into fewer bits on
    // its way would come back different.
    const Handle ha{3, 0xfffffffeu};
    const Handle hb{7, 0x80000001u};
    physics.addBody(ha, a, {0, 0}, 0, true);
    physics.addBody(hb, b, {0, 0.3f}, 0, true);
    const auto reports = physics.step();
    // Stops the test here if the count is wrong, since the next lines index the first report. The
    // body with the lower index is expected as a.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].a, ha);
    EXPECT_EQ(reports[0].b, hb);
}

// An object with a moving body is where its body went, whatever is done to it after a
// step: read at once, switched off, removed, turned, moved under a parent, or asleep
// for a while and woken again.
struct AfterAStep {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and have to
    // find their objects through the World.
    void (*act)(World& w);
};

const AfterAStep kAfterAStep[] = {
    {"read_at_once", [](World&) {}},
    {"deactivated", [](World& w) { w.find("A").setActive(false); }},
    {"removed", [](World& w) { w.find("A").remove(); }},
    {"turned", [](World& w) { w.find("A").setRotation(30.0f); }},
    {"put_under_a_parent", [](World& w) { w.find("A").setParent(&w.find("P")); }},
    {"taken_from_its_parent",
     [](World& w) {
         // The frames in between make the body step while its object is a child, so leaving the
         // parent has to keep a place reached under it.
         w.find("A").setParent(&w.find("P"));
         w.frames(3);
         w.find("A").setParent(nullptr);
     }},
    {"asleep_then_woken",
     [](World& w) {
         // Sleeps through some frames and then walks again, so the place compared is one reached
         // after waking.
         GameObject& a = w.find("A");
         a.setActive(false);
         w.frames(3);
         a.setActive(true);
         w.frames(3);
     }},
};

class TransformAfterAStep : public ::testing::TestWithParam<AfterAStep> {};

TEST_P(TransformAfterAStep, IsWhereTheBodyWent) {
    World w;
    w.load(R"({"objects": [
        {"name": "P", "position": [1.5, 0.5]},
        {"name": "A", "position": [0, 5], "body": {"kind": "dynamic", "radius": 0.4},
         "behaviours": {"Probe": {"label": "a", "speed": 2}}}]})");
    w.frames(4);
    // Taken before the act, and still good in the "removed" case because no frame runs afterwards:
    // a removed object stays until the end of its frame.
    GameObject& a = w.find("A");
    GetParam().act(w);
    // Without this the test could pass on a body that never moved. At speed 2 the 0.05 down from y
    // = 5 takes 0.025 s.
    ASSERT_LT(a.body->body->GetPosition().y, 4.95f) << "the body walked";
    EXPECT_NEAR(a.position().x, a.body->body->GetPosition().x, 1e-5f);
    EXPECT_NEAR(a.position().y, a.body->body->GetPosition().y, 1e-5f);
    // P has a position only, no turn, so the local place is a plain difference: a body at y = 4.9
    // under P at y = 0.5 has local y 4.4. With no parent the base is zero and both places agree.
    const GameObject* parent = a.parent();
    const Vec3 base = parent ? parent->position() : Vec3{};
    EXPECT_NEAR(a.localPosition().y, a.position().y - base.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, TransformAfterAStep, ::testing::ValuesIn(kAfterAStep),
                         [](const auto& test) { return std::string(test.param.name); });

// Places, turns, speeds and forces that game arithmetic could compute past what the
// world holds, or as no number at all: Box2D would stop the game on them. The world
// steps on, every body where a float can say.
struct BeyondTheWorld {
    const char* name;
    void (*act)(GameObject& a);
};

constexpr float kInf = std::numeric_limits<float>::infinity();
// Compares false with every number, so a range check built on comparisons can let it through where
// infinity would be caught.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// 3e38 is finite, just under the largest float, so a test for finiteness alone accepts it;
// squaring it, as a length does, overflows to infinity.
const BeyondTheWorld kBeyond[] = {
    {"placed_at_infinity", [](GameObject& a) { a.setPosition({kInf, 0, 0}); }},
    {"placed_at_no_number", [](GameObject& a) { a.setPosition({0, kNaN, 0}); }},
    {"placed_past_the_reach", [](GameObject& a) { a.setLocalPosition({3e38f, -3e38f, 0}); }},
    {"turned_past_any_count", [](GameObject& a) { a.setRotation(-3e38f); }},
    {"turned_by_no_number", [](GameObject& a) { a.setRotation(kNaN); }},
    {"sent_at_infinite_speed", [](GameObject& a) { a.setVelocity({0, kInf}); }},
    {"sent_at_the_largest_float", [](GameObject& a) { a.setVelocity({3e38f, 3e38f}); }},
    {"pushed_by_infinity", [](GameObject& a) { a.addForce({kInf, 0}); }},
    {"pushed_by_the_largest_float", [](GameObject& a) { a.addForce({3e38f, -3e38f}); }},
};

class BeyondTheWorldTest : public ::testing::TestWithParam<BeyondTheWorld> {};

// A may rotate, so bad turns reach its angle as well. B is never touched by the act: it stands 1
// away, clear of A's radius by 0.2, and shows whether a bad value spreads to the rest of the
// world.
TEST_P(BeyondTheWorldTest, TheWorldStepsOnWithEveryBodyInIt) {
    World w;
    w.load(R"({"objects": [
        {"name": "A", "position": [0, 1], "body": {"kind": "dynamic", "radius": 0.4, "fixedRotation": false}},
        {"name": "B", "position": [0, 0], "body": {"kind": "dynamic", "radius": 0.4}}]})");
    w.frames(2);
    GameObject& a = w.find("A");
    // Repeated, so the act also lands on whatever state the previous one left behind, with frames
    // between for the damage to show.
    for (int i = 0; i < 3; ++i) {
        GetParam().act(a);
        w.frames(10);
    }
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        const b2Body* body = w.find(name).body->body;
        const b2Vec2 p = body->GetPosition();
        const b2Vec2 v = body->GetLinearVelocity();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(body->GetAngle()));
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_LE(std::abs(p.x), kWorldReach);
        EXPECT_LE(std::abs(p.y), kWorldReach);
        // The object's own transform is checked apart from the body's, as it could keep a bad
        // value that the body was spared.
        const Vec3 at = w.find(name).position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(w.find(name).rotation()));
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, BeyondTheWorldTest, ::testing::ValuesIn(kBeyond),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Physics, ATurningBodyTurnsItsObject) {
    World w;
    w.load(R"({"objects": [{"name": "A", "position": [0, 0],
        "body": {"kind": "dynamic", "shape": "box", "size": [1, 1], "fixedRotation": false}}]})");
    GameObject& a = w.find("A");
    a.body->body->SetAngularVelocity(1.0f);
    w.frames(4);
    // Box2D counts angles in radians and the object in degrees. The assert below needs more than
    // one degree, about 0.0175 rad, so that the later comparisons are not between two zeros.
    const float turned = a.body->body->GetAngle() * 57.29578f;
    ASSERT_GT(turned, 1.0f);
    a.setPosition({2, 0, 0});
    EXPECT_FLOAT_EQ(a.rotation(), turned) << "moving it keeps the turn it took";
    EXPECT_EQ(a.position().x, 2.0f) << "and it stands where it was put";
    a.setActive(false);
    w.frames(3);
    // Set after the sleeping frames, so waking must not bring back the angle the body had when it
    // was switched off. No frame runs before the check, which is why exact equality holds.
    a.setRotation(30.0f);
    a.setActive(true);
    EXPECT_EQ(a.rotation(), 30.0f) << "woken, it keeps the turn given while asleep";
}

// The reports, step after step, are exactly what comparing each step's touching pairs
// with the last step's gives: begins and continues in Box2D's contact order, ends for
// the pairs no longer touching, whatever moved, switched, slept or went in between.
class ContactStory {
public:
    // The seed fixes the whole story within one build, so a failing seed can be replayed. Another
    // standard library may draw differently, as the distributions are not specified to the bit.
    explicit ContactStory(std::uint32_t seed) : random_(seed) {
        for (std::uint32_t i = 0; i < kBodies; ++i) add(i);
    }

    void play(int steps) {
        for (int s = 0; s < steps; ++s) {
            // Between none and three changes per step, so steps with nothing changed are covered,
            // and so are several changes to one body before a step sees them.
            for (int n = pick(4); n > 0; --n) change();
            check(physics_.step());
        }
    }

private:
    static constexpr std::uint32_t kBodies = 24;
    using Key = std::pair<std::uint32_t, std::uint32_t>;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // All bodies are placed within a square of side 6, close enough for 24 of them to touch often.
    float coordinate() { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random_); }

    // Fills slot i with a fresh body under a new generation, at the start and again after
    // forget(). Kind and shape follow from the index: 7 % 4 is 3, a static box, while 10 % 4 is 2,
    // a moved circle of radius 0.3 + 0.1 * (10 % 3) = 0.4. Only the place and the trigger flag are
    // random.
    void add(std::uint32_t i) {
        BodyPart& part = parts_[i];
        part = BodyPart{};
        part.kind = std::array{BodyKind::Dynamic, BodyKind::Dynamic, BodyKind::Moved, BodyKind::Static}[i % 4];
        part.circle = i % 4 != 3;
        part.radius = 0.3f + 0.1f * static_cast<float>(i % 3);
        part.size = {1.2f, 0.4f};
        part.trigger = pick(5) == 0;
        owners_[i] = {i, ++generation_[i]};
        physics_.addBody(owners_[i], part, {coordinate(), coordinate()}, 0.0f, true);
        alive_[i] = true;
    }

    // Picks a slot and one of five acts. An empty slot ignores all but the last, which toggles
    // between forgetting the body and adding a new one. The record in touching_ is left alone
    // except by forget(), so the next check() has to find the effect of the others.
    void change() {
        const auto i = static_cast<std::uint32_t>(pick(kBodies));
        BodyPart& part = parts_[i];
        switch (pick(5)) {
            case 0:
                if (alive_[i]) physics_.setTransform(part, {coordinate(), coordinate()}, 0.0f);
                break;
            case 1:
                // Box2D ignores this for static bodies.
                if (alive_[i]) part.body->SetLinearVelocity(b2Vec2(coordinate(), coordinate()));
                break;
            case 2:
                // Box2D destroys a body's contacts when it is disabled, so its pairs must end at
                // the next step.
                if (alive_[i]) physics_.setEnabled(part, !part.body->IsEnabled());
                break;
            case 3:
                // check() reads the flag back from part.trigger, so setTrigger has to keep that
                // field current.
                if (alive_[i]) physics_.setTrigger(part, !part.trigger);
                break;
            case 4:
                if (alive_[i]) {
                    forget(i);
                } else {
                    add(i);
                }
                break;
        }
    }

    // An object about to go: its pairs end now, and its body goes with it.
    void forget(std::uint32_t i) {
        std::vector<ContactReport> got;
        // Has to come before removeBody, while the object's pairs are still known. With (2,5),
        // (5,9) and (6,8) touching, forgetting 5 must end the first two and leave the third.
        physics_.forget(owners_[i], got);
        std::vector<Key> expected;
        for (auto it = touching_.begin(); it != touching_.end();) {
            if (it->first.first == i || it->first.second == i) {
                expected.push_back(it->first);
                // Erased here so that the next check() does not expect the same end again, and so
                // that a new body in this slot starts with a begin.
                it = touching_.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<Key> ended;
        for (const ContactReport& r : got) {
            EXPECT_EQ(r.phase, ContactPhase::End);
            ended.push_back(keyOf(r));
        }
        // The order of these ends is not part of the check; expected is already sorted, as it was
        // read from a map.
        std::sort(ended.begin(), ended.end());
        EXPECT_EQ(ended, expected);
        physics_.removeBody(parts_[i]);
        alive_[i] = false;
    }

    Key keyOf(const ContactReport& r) {
        EXPECT_EQ(r.a, owners_[r.a.index]) << "a report carries the object's whole handle";
        EXPECT_EQ(r.b, owners_[r.b.index]);
        // Lower index first is the rule for every report; check() builds its keys the same way, or
        // the two would not match.
        EXPECT_LT(r.a.index, r.b.index);
        return {r.a.index, r.b.index};
    }

    // Works out the expected reports from Box2D's contact list and the last step's pairs. Say
    // (1,2) and (5,6) were solid and (3,4) a trigger; now (1,2) is unchanged, (3,4) is solid and
    // (5,6) is apart. Expected are a continue for (1,2), an end and a begin for (3,4), each at its
    // place in contact order, and last the end of (5,6).
    void check(std::span<const ContactReport> got) {
        using Report = std::tuple<Key, bool, ContactPhase>;
        std::vector<Report> expected;
        std::map<Key, bool> now;
        for (b2Contact* c = physics_.world().GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            std::uint32_t a = ownerOf(c->GetFixtureA()->GetBody());
            std::uint32_t b = ownerOf(c->GetFixtureB()->GetBody());
            // Box2D may hold the two fixtures in either order.
            if (b < a) std::swap(a, b);
            const Key k{a, b};
            const bool trigger = parts_[a].trigger || parts_[b].trigger;
            now[k] = trigger;
            const auto was = touching_.find(k);
            if (was == touching_.end()) {
                expected.emplace_back(k, trigger, ContactPhase::Begin);
            } else if (was->second != trigger) {
                // The end carries the flag the pair had before, so whoever heard the begin hears
                // an end of the same sort.
                expected.emplace_back(k, was->second, ContactPhase::End);
                expected.emplace_back(k, trigger, ContactPhase::Begin);
            } else if (!trigger) {
                expected.emplace_back(k, false, ContactPhase::Continue);
            }
        }
        std::vector<Report> expectedEnds;
        for (const auto& [k, trigger] : touching_)
            if (!now.contains(k)) expectedEnds.emplace_back(k, trigger, ContactPhase::End);
        // Updated before the assertions, so one wrong step does not make the following ones fail
        // with it.
        touching_ = now;

        std::vector<Report> reports;
        for (const ContactReport& r : got) reports.emplace_back(keyOf(r), r.trigger, r.phase);
        // Returns from check() on a mismatch, which keeps endsFrom and the comparison after it
        // within both lists.
        ASSERT_EQ(reports.size(), expected.size() + expectedEnds.size());
        const auto endsFrom = reports.begin() + static_cast<std::ptrdiff_t>(expected.size());
        EXPECT_TRUE(std::equal(reports.begin(), endsFrom, expected.begin())) << "begins and continues in contact order";
        std::vector<Report> ends(endsFrom, reports.end());
        // Ends may come in any order among themselves; sorting matches them to expectedEnds, which
        // follows the map's key order.
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(ends, expectedEnds) << "the pairs that stopped touching end after them";
    }

    // Searches empty slots too, so it relies on removeBody clearing part.body: Box2D reuses freed
    // memory, and a stale pointer could match a newer body.
    std::uint32_t ownerOf(const b2Body* body) const {
        for (std::uint32_t i = 0; i < kBodies; ++i)
            if (parts_[i].body == body) return i;
        ADD_FAILURE() << "a contact of a body no object owns";
        return 0;
    }

    // Every random choice draws from this one generator, so adding or moving a draw changes the
    // whole story of each seed.
    std::mt19937 random_;
    Physics physics_;
    std::array<BodyPart, kBodies> parts_{};
    // Keeps the old handle after forget() until add() replaces it.
    std::array<Handle, kBodies> owners_{};
    std::array<std::uint32_t, kBodies> generation_{};
    std::array<bool, kBodies> alive_{};
    // The pairs touching after the last step, less those forgotten since, each with whether it
    // counted as a trigger pair.
    std::map<Key, bool> touching_;
};

class ContactStories : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ContactStories, ReportsFollowTheTouchingPairsStepAfterStep) {
    ContactStory story(GetParam());
    story.play(400);
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactStories, ::testing::Values(1u, 7u, 42u, 2024u));

}  // namespace
}  // namespace hg::test
