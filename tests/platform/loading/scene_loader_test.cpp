#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

struct Broken {
    const char* name;
    const char* scene;
    const char* message;  // the load stops with a message holding this
};

// `levels` arrays inside each other, as an object's field value.
std::string nestedArrays(int levels) {
    return R"({"objects": [{"name": "A", "behaviours": {"Probe": {"numbers": )" + std::string(levels, '[') +
           std::string(levels, ']') + "}}}]}";
}

// Children `levels` deep.
std::string deepTree(int levels) {
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) scene += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i) scene += "]}";
    return scene + "]}";
}

const std::string kDeepValue = nestedArrays(100000);
const std::string kDeepTree = deepTree(2000);
const std::string kHugeInteger = R"({"objects": [{"name": "A", "behaviours": {"Probe": {"hits": )" +
                                 std::string(400, '9') + "}}}]}";

const Broken kBroken[] = {
    {"number_beyond_double", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"speed": 1e999}}}]})",
     "test.json:1:62: not valid JSON: the number 1e999 is too large"},
    {"integer_of_400_digits", kHugeInteger.c_str(), "test.json:1:61: not valid JSON: the number 999"},
    {"float_field_beyond_float", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"speed": 1e39}}}]})",
     R"(objects["A"].Probe.speed: expected a number within float range, got 1e+39)"},
    {"position_beyond_float", R"({"objects": [{"name": "A", "position": [0, -3.5e38]}]})",
     R"(objects["A"].position: expected a number within float range, got -3.5e+38)"},
    {"camera_beyond_float", R"({"objects": [{"name": "A", "camera": {"orthographicSize": 1e39}}]})",
     R"(objects["A"].camera.orthographicSize: expected a number within float range)"},
    {"colour_beyond_float", R"({"objects": [{"name": "A", "sprite": {"color": [1, 1e300, 1]}}]})",
     R"(objects["A"].sprite.color: expected a number within float range)"},
    {"integer_field_given_1e308", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"hits": 1e308}}}]})",
     R"(objects["A"].Probe.hits: expected a 32-bit integer, got 1e+308)"},
    {"integer_field_beyond_int64", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"hits": 18446744073709551615}}}]})",
     R"(objects["A"].Probe.hits: expected a 32-bit integer, got 18446744073709551615)"},
    {"integer_field_beyond_int32", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"numbers": [2147483648]}}}]})",
     R"(objects["A"].Probe.numbers: [0]: expected a 32-bit integer, got 2147483648)"},
    {"nesting_100000_deep", kDeepValue.c_str(), "test.json:1:91: not valid JSON: nested deeper than 32 levels"},
    {"tree_2000_deep", kDeepTree.c_str(), "not valid JSON: nested deeper than 32 levels"},
    {"include_absolute", R"({"include": ["/etc/passwd"], "objects": []})",
     R"(include[0]: an include is a path relative to the scene's folder, not "/etc/passwd")"},
    {"include_device", R"({"include": ["/dev/zero"], "objects": []})", R"(include[0]: an include is a path relative)"},
    {"include_outside", R"({"include": ["../../../../../../../../etc/passwd"], "objects": []})",
     R"(include[0]: "../../../../../../../../etc/passwd" lies outside the scene's folder)"},
    {"not_json", R"({"objects": [)", "test.json:1:14: not valid JSON"},
    {"unknown_class", R"({"objects": [{"name": "A", "behaviours": {"Prob": {}}}]})",
     R"(test.json: objects["A"].behaviours: unknown class "Prob" (did you mean "Probe"?))"},
    {"unknown_field", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"sped": 1}}}]})",
     R"(objects["A"].Probe: class Probe has no field "sped" (did you mean "speed"?))"},
    {"integer_given_fraction", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"hits": 1.5}}}]})",
     R"(objects["A"].Probe.hits: expected integer, got 1.5)"},
    {"number_given_string", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"speed": "fast"}}}]})",
     R"(objects["A"].Probe.speed: expected number, got "fast")"},
    {"bool_given_number", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"flag": 1}}}]})",
     R"(objects["A"].Probe.flag: expected true or false, got 1)"},
    {"vector_given_scalar", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"point": 3}}}]})",
     R"(objects["A"].Probe.point: expected [x, y], got 3)"},
    {"list_element", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"numbers": [1, "two"]}}}]})",
     R"(objects["A"].Probe.numbers: [1]: expected integer, got "two")"},
    {"unknown_object", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"target": "Hoem"}}}, {"name": "Home"}]})",
     R"(objects["A"].Probe.target: no scene object named "Hoem" (did you mean "Home"?))"},
    {"unknown_template", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"spawn": "@Zombi"}}}],
                             "templates": [{"name": "Zombie"}]})",
     R"(no template named "@Zombi" (did you mean "Zombie"?))"},
    {"template_without_at", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"spawn": "Zombie"}}}],
                                "templates": [{"name": "Zombie"}]})",
     R"(expected a template "@Name", got "Zombie")"},
    {"unknown_handler", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"onPing": [
                              {"object": "A", "class": "Probe", "handler": "Pong"}]}}}]})",
     R"(objects["A"].Probe.onPing: [0]: class Probe has no handler "Pong" (did you mean "Ping"?))"},
    {"binding_target_lacks_class", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"onPing": [
                              {"object": "B", "class": "Probe", "handler": "Ping"}]}}}, {"name": "B"}]})",
     R"(object "B" has no Probe)"},
    {"button_binding", R"({"objects": [{"name": "B", "ui": {"button": true, "onClick": [
                              {"object": "Nobody", "class": "Probe", "handler": "Ping"}]}}]})",
     R"(objects["B"].ui.onClick: [0]: no scene object named "Nobody")"},
    {"called_object_missing", R"({"objects": [{"name": "A", "behaviours": {"Caller": {}}}, {"name": "Ancor"}]})",
     R"(objects["A"].Caller: calls Quiet.Ping on "Anchor": no scene object named "Anchor" (did you mean "Ancor"?))"},
    {"called_object_has_other_class", R"({"objects": [{"name": "A", "behaviours": {"Caller": {}}},
                                                      {"name": "Anchor", "behaviours": {"Probe": {}}}]})",
     R"(objects["A"].Caller: calls Quiet.Ping on "Anchor": object "Anchor" has no Quiet)"},
    {"call_in_a_template", R"({"objects": [], "templates": [{"name": "T", "behaviours": {"Caller": {}}}]})",
     R"(templates["T"].Caller: calls Quiet.Ping on "Anchor": no scene object named "Anchor")"},
    {"called_class_misspelt", R"({"objects": [{"name": "A", "behaviours": {"CallsMisspeltClass": {}}},
                                              {"name": "Anchor", "behaviours": {"Quiet": {}}}]})",
     R"(objects["A"].CallsMisspeltClass: calls Quite.Ping on "Anchor": unknown class "Quite" (did you mean "Quiet"?))"},
    {"called_handler_misspelt", R"({"objects": [{"name": "A", "behaviours": {"CallsMisspeltHandler": {}}},
                                                {"name": "Anchor", "behaviours": {"Quiet": {}}}]})",
     R"(calls Quiet.Pong on "Anchor": class Quiet has no handler "Pong" (did you mean "Ping"?))"},
    {"unknown_object_key", R"({"objects": [{"name": "A", "postion": [0, 0]}]})",
     R"(objects["A"]: unknown key "postion" (did you mean "position"?))"},
    {"unknown_part_key", R"({"objects": [{"name": "A", "body": {"kind": "dynamic", "radus": 1}}]})",
     R"(objects["A"].body: unknown key "radus" (did you mean "radius"?))"},
    {"bad_body_kind", R"({"objects": [{"name": "A", "body": {"kind": "kinematic"}}]})",
     R"(objects["A"].body.kind: expected one of dynamic, moved, static, got "kinematic")"},
    {"contact_group_beyond_the_filter", R"({"objects": [{"name": "A", "body": {"contactGroup": 16}}]})",
     R"(objects["A"].body.contactGroup: expected a group from 0 to 15, got 16)"},
    {"contacts_with_a_negative_group", R"({"objects": [{"name": "A", "body": {"contactsWith": [1, -1]}}]})",
     R"(objects["A"].body.contactsWith[1]: expected a group from 0 to 15, got -1)"},
    {"bad_colour", R"({"objects": [{"name": "A", "sprite": {"color": "red"}}]})",
     R"(objects["A"].sprite.color: expected a colour)"},
    {"unknown_look", R"({"objects": [{"name": "A", "animator": {"shows": {"Bite": "atack"}}}]})",
     R"(objects["A"].animator.shows: Bite: expected one of walk, attack, death, jump, explode, shot, shake, crack, break, fade, flash, pop, pulse, tint, got "atack" (did you mean "attack"?))"},
    {"look_in_list", R"({"objects": [{"name": "A", "animator": {"shows": {"Hit": ["shake", 3]}}}]})",
     R"(objects["A"].animator.shows: Hit: expected one of walk,)"},
    {"shows_not_object", R"({"objects": [{"name": "A", "animator": {"shows": ["death"]}}]})",
     R"(objects["A"].animator.shows: expected an object of names and what each shows)"},
    {"duplicate_object", R"({"objects": [{"name": "A"}, {"name": "A"}]})", R"(objects["A"]: a second object of this name)"},
    {"extend_nothing", R"({"objects": [{"name": "A", "extend": true, "behaviours": {"Probe": {}}}]})",
     R"(extends "A", which no file of the scene declares)"},
    {"static_unknown", R"({"statics": {"Probe": {"shard": 3}}, "objects": []})",
     R"(statics.Probe: class Probe has no class-wide value "shard" (did you mean "shared"?))"},
    {"static_bad_type", R"({"statics": {"Probe": {"shared": true}}, "objects": []})",
     R"(statics.Probe.shared: expected integer, got true)"},
    {"static_in_object", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"shared": 3}}}]})",
     R"(a class-wide value: set it under "statics")"},
    {"missing_include", R"({"include": ["nowhere.json"], "objects": []})", R"(include[0]: cannot read)"},
    {"ad_seconds_negative", R"({"ads": {"loadSeconds": -1}, "objects": []})",
     R"(test.json: ads.loadSeconds: expected seconds, 0 or more, got -1)"},
    {"ad_tips_not_text", R"({"ads": {"tips": ["ok", 3]}, "objects": []})", R"(ads.tips: [1]: expected string, got 3)"},
    {"ad_unknown_key", R"({"ads": {"rewardSeconds": 5}, "objects": []})",
     R"(ads: unknown key "rewardSeconds" (did you mean "rewardedSeconds"?))"},
};

class BrokenScenes : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenScenes, StopTheLoadWithOneClearMessageAndKeepTheRunningScene) {
    const Broken& b = GetParam();
    World w;
    w.load(R"({"statics": {"Probe": {"shared": 7}},
               "objects": [{"name": "Running", "behaviours": {"Probe": {"label": "run"}}}]})");
    w.frames(1);
    probeLog().clear();
    try {
        w.load(b.scene);
        FAIL() << "the load went through";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Probe::shared, 7) << "class-wide values are as they were";
    EXPECT_NE(w.engine->scene().find("Running"), nullptr);
    EXPECT_EQ(w.engine->scene().objects().size(), 1u) << "nothing of the broken scene stays";
    EXPECT_TRUE(probeLog().empty()) << "nothing of the broken scene ran";
    w.frames(1);
    ASSERT_FALSE(probeLog().empty());
    EXPECT_EQ(probeLog().back(), "run:frame") << "the running scene goes on";
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, BrokenScenes, ::testing::ValuesIn(kBroken),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ClassWideValues, EveryNewGameStartsFromTheValuesTheProcessStartedWith) {
    {
        World first;
        first.load(R"({"statics": {"Probe": {"shared": 7}}, "objects": []})");
        ASSERT_EQ(Probe::shared, 7);
    }
    Probe::shared = 9;
    World second;
    EXPECT_EQ(Probe::shared, 0);
}

TEST(SceneLoader, ReadsEveryKindOfValueAndPart) {
    World w;
    w.load(R"({
        // comments are allowed
        "statics": {"Probe": {"shared": 4}},
        "objects": [
            {"name": "A", "tag": "Home", "position": [1, 2, 3], "rotation": 90, "scale": [2, 2],
             "body": {"kind": "static", "shape": "box", "size": [3, 1]},
             "sprite": {"shape": "home", "color": "#ff8000", "size": [3, 1], "layer": 2},
             "audio": {"clip": "music", "loop": true, "volume": 0.5},
             "animator": {"shows": {"Die": "death", "Bitten": ["shake", "flash"]}},
             "behaviours": {"Probe": {"label": "a", "speed": 1.5, "hits": 3, "flag": true, "point": [1, -1],
                                      "target": "B", "spawn": "@T", "numbers": [1, 2, 3]}},
             "children": [{"name": "Kid", "position": [0, 1]}]},
            {"name": "B", "active": false}
        ],
        "templates": [{"name": "T", "tag": "FirstZombie"}]})");
    GameObject& a = w.find("A");
    const Probe& p = *a.get<Probe>();
    EXPECT_EQ(p.speed, 1.5f);
    EXPECT_EQ(p.hits, 3);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.point.y, -1.0f);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(w.engine->scene().get(p.target), nullptr);
    EXPECT_EQ(w.engine->scene().get(p.target)->name(), "B");
    EXPECT_EQ(w.engine->scene().get(p.spawn)->name(), "T");
    EXPECT_EQ(Probe::shared, 4);
    EXPECT_EQ(a.sprite->color, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(a.animator->shows, (std::map<std::string, std::vector<Show>>{{"Die", {Show::Death}}, {"Bitten", {Show::Shake, Show::Flash}}}));
    EXPECT_EQ(w.find("Kid").position().y, 3.0f) << "children hang from their parent";
    EXPECT_EQ(w.engine->scene().countTag("FirstZombie"), 0u) << "templates are not live objects";
}

TEST(SceneLoader, TemplateNamesItsOwnPartsAndEachCopyGetsItsOwn) {
    World w;
    w.load(R"({"objects": [{"name": "Eye"}],
               "templates": [{"name": "T", "behaviours": {"Probe": {"target": "T"}},
                              "children": [{"name": "Eye", "behaviours": {"Probe": {"target": "Eye"}}}]}]})");
    Scene& s = w.engine->scene();
    GameObject* copy = s.instantiate(TemplateRef{s.findTemplate("T")->handle()}, {});
    EXPECT_EQ(s.get(copy->get<Probe>()->target), copy);
    GameObject* eye = s.get(copy->children().front());
    EXPECT_EQ(s.get(eye->get<Probe>()->target), eye) << "the copy's own child, not the scene's Eye";
}

// A button made from a template under a panel: it hangs from the panel at the
// template's own placement, goes with it, and is created at once.
TEST(SceneLoader, ACopyMadeUnderAParentTakesTheTemplatesOwnPlacementThere) {
    World w;
    w.load(R"({"objects": [{"name": "Panel", "position": [2, 3]}],
               "templates": [{"name": "T", "position": [1, -1], "ui": {"position": [10, 20]},
                              "behaviours": {"Probe": {"label": "t"}}}]})");
    Scene& s = w.engine->scene();
    GameObject& panel = w.find("Panel");
    probeLog().clear();
    GameObject* copy = s.instantiate(TemplateRef{s.findTemplate("T")->handle()}, panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &panel);
    EXPECT_EQ(panel.children().back(), copy->handle());
    EXPECT_EQ(copy->localPosition(), (Vec3{1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(copy->position(), (Vec3{3.0f, 2.0f, 0.0f}));
    EXPECT_EQ(copy->ui->position, (Vec2{10.0f, 20.0f}));
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(probeLog(), std::vector<std::string>{"t:create"});
    copy->remove();
    w.frames(1);
    EXPECT_TRUE(panel.children().empty()) << "a removed copy leaves its parent";
}

// The scene that declares a persistent object loads again: the survivor carries on in
// place of a second copy, and the new scene's references reach it.
TEST(SceneLoader, APersistentObjectDeclaredInTheSceneExistsOnceHoweverOftenItLoads) {
    World w;
    const char* scene = R"({"objects": [
        {"name": "Keeper", "persistent": true, "behaviours": {"Probe": {"label": "keeper", "hits": 1}}},
        {"name": "Other", "behaviours": {"Probe": {"label": "other", "target": "Keeper"}}}]})";
    w.load(scene);
    w.frames(1);
    w.probe("Keeper").hits = 5;
    w.load(scene);
    w.frames(1);
    int keepers = 0;
    for (Handle h : w.engine->scene().objects())
        if (const GameObject* o = w.engine->scene().get(h); o && o->name() == "Keeper") ++keepers;
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(w.probe("Keeper").hits, 5) << "the survivor, not a fresh copy";
    EXPECT_EQ(w.probe("Other").target.handle, w.find("Keeper").handle());
    const auto created = std::count(probeLog().begin(), probeLog().end(), "keeper:create");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "other:create"), 2);
}

TEST(SceneLoader, FragmentsExtendObjectsDeclaredElsewhere) {
    World w;
    w.engine->loadSceneNow(0);
    GameObject& host = w.find("Host");
    EXPECT_NE(host.get<Probe>(), nullptr);
    EXPECT_NE(host.get<Quiet>(), nullptr) << "added by the fragment";
    EXPECT_EQ(host.get<Quiet>()->label, "from-fragment");
    EXPECT_NE(w.engine->scene().find("FragmentObject"), nullptr);
}

}  // namespace
}  // namespace hg::test
