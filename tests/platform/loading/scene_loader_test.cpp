/*
 * Loads scenes from JSON text into a World and checks both outcomes: a faulty scene stops with a
 * LoadError that says what is wrong and leaves the running scene as it was, and a sound one gives
 * the objects, values and references it describes. The faulty scenes sit in two tables run by one
 * parameterised test. The tests after it cover class-wide values, templates and their copies,
 * persistent objects over repeated loads, and fragments. Much of the evidence comes from Probe,
 * whose log and class-wide value outlast a single load.
 */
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
    // nestedArrays(2) gives the value [[]]. The text before the value already opens five levels,
    // so with a limit of 32 the first 27 brackets, at columns 64 to 90, still fit and the 28th, at
    // column 91, is refused; kBroken expects that column, so a change to this prefix changes the
    // message.
    return R"({"objects": [{"name": "A", "behaviours": {"Probe": {"numbers": )" + std::string(levels, '[') +
           std::string(levels, ']') + "}}}]}";
}

// Children `levels` deep.
std::string deepTree(int levels) {
    // Only the opening and closing halves repeat: deepTree(1) gives one object N0 with an empty
    // list of children. Each level is an object and an array, so it uses up two levels of nesting,
    // and with the two outermost ones the limit of 32 is full after 15 objects.
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) scene += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < levels; ++i) scene += "]}";
    return scene + "]}";
}

// These three are defined before kBroken because it keeps their c_str() pointers: within one
// source file such objects are initialised in order of definition, and a const string that is
// never changed keeps its buffer to the end of the program.
const std::string kDeepValue = nestedArrays(100000);
const std::string kDeepTree = deepTree(2000);
// A double ends near 1.8e308, so 400 nines fit neither an integer type nor a double; the message
// is matched only as far as its first three digits.
const std::string kHugeInteger = R"({"objects": [{"name": "A", "behaviours": {"Probe": {"hits": )" +
                                 std::string(400, '9') + "}}}]}";

// Each row pairs a scene with a piece of the message it must give. Several numbers sit just past a
// type's end: 1e39 and -3.5e38 are fine as doubles but lie beyond a float's 3.4e38, 2147483648 is
// one past the largest 32-bit integer, and 18446744073709551615 is past a signed 64-bit one. A
// misspelt name also expects the nearest known name as a hint, so a new name close to one of these
// words can change the expected text. The row for "atack" spells out the whole list of looks and
// must follow it.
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

// Values each type holds but the world cannot: Box2D stops the game on a shape of no
// area, a negative damping or a place that is no number; the renderer and the mixer
// are given sizes, pitches and fractions beyond what they can do.
const Broken kOutOfRange[] = {
    {"box_of_no_area", R"({"objects": [{"name": "A", "body": {"kind": "moved", "shape": "box", "size": [7.6, 0]}}]})",
     R"(test.json: objects["A"].body.size: [1]: expected a value from 0.001 to 100, got 0)"},
    {"box_of_almost_no_area", R"({"objects": [{"name": "A", "body": {"shape": "box", "size": [1e-4, 1e-4]}}]})",
     R"(objects["A"].body.size: [0]: expected a value from 0.001 to 100, got 0.0001)"},
    {"circle_of_no_radius", R"({"objects": [{"name": "A", "body": {"radius": 0}}]})",
     R"(objects["A"].body.radius: expected a value from 0.001 to 100, got 0)"},
    {"negative_density", R"({"objects": [{"name": "A", "body": {"density": -1}}]})",
     R"(objects["A"].body.density: expected a value from 0.001 to 1000000, got -1)"},
    {"negative_damping", R"({"objects": [{"name": "A", "body": {"linearDamping": -0.001}}]})",
     R"(objects["A"].body.linearDamping: expected a value from 0 to 1000, got -0.001)"},
    {"offset_far_away", R"({"objects": [{"name": "A", "body": {"offset": [0, 1e4]}}]})",
     R"(objects["A"].body.offset: [1]: expected a value from -100 to 100, got 10000.0)"},
    {"rotation_beyond_the_world", R"({"objects": [{"name": "A", "rotation": -3e38}]})",
     R"(objects["A"].rotation: expected a value from -3600 to 3600, got -3e+38)"},
    {"position_beyond_the_world", R"({"objects": [{"name": "A", "position": [0, 1e5, 0]}]})",
     R"(objects["A"].position: [1]: expected a value from -10000 to 10000, got 100000.0)"},
    {"scale_huge", R"({"objects": [{"name": "A", "scale": [1e6, 1]}]})",
     R"(objects["A"].scale: [0]: expected a value from -10 to 10, got 1000000.0)"},
    {"speed_beyond_the_world", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"speed": 3e38}}}]})",
     R"(objects["A"].Probe.speed: expected a value from -1000000 to 1000000, got 3e+38)"},
    {"point_huge", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"point": [0, -1e7]}}}]})",
     R"(objects["A"].Probe.point: [1]: expected a value from -1000000 to 1000000, got -10000000.0)"},
    {"sprite_of_a_million_units", R"({"objects": [{"name": "A", "sprite": {"size": [1e6, 1]}}]})",
     R"(objects["A"].sprite.size: [0]: expected a value from 0 to 20, got 1000000.0)"},
    {"colour_channel_above_one", R"({"objects": [{"name": "A", "sprite": {"color": [2, 0, 0]}}]})",
     R"(objects["A"].sprite.color: [0]: expected a value from 0 to 1, got 2)"},
    {"tint_negative", R"({"objects": [{"name": "A", "animator": {"tint": [1, 1, -0.5, 1]}}]})",
     R"(objects["A"].animator.tint: [2]: expected a value from 0 to 1, got -0.5)"},
    {"pitch_too_high", R"({"objects": [{"name": "A", "audio": {"pitch": 5}}]})",
     R"(objects["A"].audio.pitch: expected a value from 0.1 to 4, got 5)"},
    {"pitch_zero", R"({"objects": [{"name": "A", "audio": {"pitch": 0}}]})",
     R"(objects["A"].audio.pitch: expected a value from 0.1 to 4, got 0)"},
    {"volume_above_one", R"({"objects": [{"name": "A", "audio": {"volume": 1.5}}]})",
     R"(objects["A"].audio.volume: expected a value from 0 to 1, got 1.5)"},
    {"camera_of_a_million_units", R"({"objects": [{"name": "A", "camera": {"orthographicSize": 1e6}}]})",
     R"(objects["A"].camera.orthographicSize: expected a value from 0.1 to 100, got 1000000.0)"},
    {"camera_of_no_size", R"({"objects": [{"name": "A", "camera": {"orthographicSize": 0}}]})",
     R"(objects["A"].camera.orthographicSize: expected a value from 0.1 to 100, got 0)"},
    {"field_of_view_flat", R"({"objects": [{"name": "A", "camera": {"fieldOfView": 180}}]})",
     R"(objects["A"].camera.fieldOfView: expected a value from 1 to 179, got 180)"},
    {"anchor_outside_the_rect", R"({"objects": [{"name": "A", "ui": {"anchor": [1.5, 0]}}]})",
     R"(objects["A"].ui.anchor: [0]: expected a value from 0 to 1, got 1.5)"},
    {"fill_below_empty", R"({"objects": [{"name": "A", "ui": {"fillAmount": -0.1}}]})",
     R"(objects["A"].ui.fillAmount: expected a value from 0 to 1, got -0.1)"},
    {"ui_size_negative", R"({"objects": [{"name": "A", "ui": {"size": [-1, 10]}}]})",
     R"(objects["A"].ui.size: [0]: expected a value from 0 to 10000, got -1)"},
    {"ui_far_away", R"({"objects": [{"name": "A", "ui": {"position": [0, 1e6]}}]})",
     R"(objects["A"].ui.position: [1]: expected a value from -10000 to 10000, got 1000000.0)"},
    {"font_huge", R"({"objects": [{"name": "A", "ui": {"text": "x", "fontSize": 1e5}}]})",
     R"(objects["A"].ui.fontSize: expected a value from 1 to 400, got 100000.0)"},
    {"font_of_no_size", R"({"objects": [{"name": "A", "ui": {"text": "x", "fontSize": 0}}]})",
     R"(objects["A"].ui.fontSize: expected a value from 1 to 400, got 0)"},
    {"key_given_twice", R"({"objects": [{"name": "A", "behaviours": {"Probe": {"speed": -0.9, "speed": -5.0}}}]})",
     R"(test.json:1:68: not valid JSON: the key "speed" a second time in one object)"},
    {"key_given_twice_after_a_value_like_it", R"({"objects": [{"name": "speed", "name": "B"}]})",
     R"(test.json:1:32: not valid JSON: the key "name" a second time in one object)"},
    {"name_with_a_line_break", "{\"objects\": [{\"name\": \"A\\nB\", \"behaviours\": {\"Prob\": {}}}]}",
     R"(objects["A\x0aB"].behaviours: unknown class "Prob")"},
};

// Both tables go through this fixture, so a value out of range is held to the same promise as
// broken JSON: one message, and no trace of the new scene.
class BrokenScenes : public ::testing::TestWithParam<Broken> {};

// Sets up a running scene, tries the broken one on top of it, then looks for side effects in the
// class-wide value, the object list and the probe log. A last frame shows that the old scene can
// still run, not merely that its objects exist.
TEST_P(BrokenScenes, StopTheLoadWithOneClearMessageAndKeepTheRunningScene) {
    const Broken& b = GetParam();
    World w;
    // The 7 differs from the 0 a new World starts with, so the check after the failed load would
    // catch both a reset and a new value.
    w.load(R"({"statics": {"Probe": {"shared": 7}},
               "objects": [{"name": "Running", "behaviours": {"Probe": {"label": "run"}}}]})");
    // Lets Running get its first frame over before the log is emptied, so that anything found
    // there after the failed load was written during that load.
    w.frames(1);
    probeLog().clear();
    try {
        w.load(b.scene);
        FAIL() << "the load went through";
    } catch (const LoadError& e) {
        // A substring match, so a row may give the whole message with file and column or just the
        // part that matters to it.
        EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(Probe::shared, 7) << "class-wide values are as they were";
    EXPECT_NE(w.engine->scene().find("Running"), nullptr);
    // Counts what find() by name cannot show: an object of the broken scene added before the fault
    // was met.
    EXPECT_EQ(w.engine->scene().objects().size(), 1u) << "nothing of the broken scene stays";
    EXPECT_TRUE(probeLog().empty()) << "nothing of the broken scene ran";
    w.frames(1);
    ASSERT_FALSE(probeLog().empty());
    EXPECT_EQ(probeLog().back(), "run:frame") << "the running scene goes on";
}

// The row's name becomes part of the test's name, so within a table names must differ and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BrokenScenes, ::testing::ValuesIn(kBroken),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(OutOfRange, BrokenScenes, ::testing::ValuesIn(kOutOfRange),
                         [](const auto& test) { return std::string(test.param.name); });

// Follows Probe::shared through 7, 9 and 0: a load sets it, the test overwrites it, and making a
// World must bring back the starting value. Without this, one game's statics would leak into the
// next in the same process.
TEST(ClassWideValues, EveryNewGameStartsFromTheValuesTheProcessStartedWith) {
    {
        World first;
        first.load(R"({"statics": {"Probe": {"shared": 7}}, "objects": []})");
        ASSERT_EQ(Probe::shared, 7);
    }
    // Written after the first World is gone, so the 0 below must come from constructing the second
    // one and not from destroying the first.
    Probe::shared = 9;
    World second;
    EXPECT_EQ(Probe::shared, 0);
}

// No frame is run: the values, the references and the child's link to its parent must be in place
// when load() returns.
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
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    // target holds a handle, not a pointer, so the scene has to turn it into an object; ASSERT
    // stops the test before a null result is used on the next line.
    ASSERT_NE(w.engine->scene().get(p.target), nullptr);
    EXPECT_EQ(w.engine->scene().get(p.target)->name(), "B");
    EXPECT_EQ(w.engine->scene().get(p.spawn)->name(), "T");
    EXPECT_EQ(Probe::shared, 4);
    // Two hex digits to a channel, divided by 255: ff is 1, 80 is 128 / 255 or about 0.502, 00 is
    // 0. Alpha is left out of the text and reads as 1.
    EXPECT_EQ(a.sprite->color, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(a.animator->shows, (std::map<std::string, std::vector<Show>>{{"Die", {Show::Death}}, {"Bitten", {Show::Shake, Show::Flash}}}));
    // A stands at y 2 and is turned by 90 degrees and scaled by 2, yet the child's offset of 1
    // gives 3: only the parent's position is added. With the scale it would be 4, with the turn 2.
    EXPECT_EQ(w.find("Kid").position().y, 3.0f) << "children hang from their parent";
    EXPECT_EQ(w.engine->scene().countTag("FirstZombie"), 0u) << "templates are not live objects";
}

// A reference from one part of a template to another must lead to the matching part of the copy.
// Eye exists both in the scene and in the template to show which one wins, and T refers to itself,
// the case where a handle copied as it stands would still lead to the template.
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
    // This reference is used again after instantiate() and after a frame, so the test relies on
    // Panel keeping its address while other objects are added and removed.
    GameObject& panel = w.find("Panel");
    probeLog().clear();
    GameObject* copy = s.instantiate(TemplateRef{s.findTemplate("T")->handle()}, panel);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &panel);
    EXPECT_EQ(panel.children().back(), copy->handle());
    // The template's own placement becomes the copy's offset under the panel: {1, -1} stays as the
    // local position, and with the panel at {2, 3} the world position is {3, 2}.
    EXPECT_EQ(copy->localPosition(), (Vec3{1.0f, -1.0f, 0.0f}));
    EXPECT_EQ(copy->position(), (Vec3{3.0f, 2.0f, 0.0f}));
    EXPECT_EQ(copy->ui->position, (Vec2{10.0f, 20.0f}));
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(probeLog(), std::vector<std::string>{"t:create"});
    copy->remove();
    // The list of children is checked only after a frame, so nothing here promises that the link
    // is cut as soon as remove() returns.
    w.frames(1);
    EXPECT_TRUE(panel.children().empty()) << "a removed copy leaves its parent";
}

// The scene that declares a persistent object loads again: the survivor carries on in
// place of a second copy, and the new scene's references reach it.
TEST(SceneLoader, APersistentObjectDeclaredInTheSceneExistsOnceHoweverOftenItLoads) {
    // Loads the same text twice. The first load declares Keeper with hits at 1, the test raises it
    // to 5, and the second load must keep that object instead of making another from the text,
    // while Other, which is not persistent, is made anew and finds Keeper again.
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
    // Counted by hand, because find() gives one object and could not show a second of the same
    // name. The result of get() is tested before its name is read, in case a handle leads to no
    // object.
    for (Handle h : w.engine->scene().objects())
        if (const GameObject* o = w.engine->scene().get(h); o && o->name() == "Keeper") ++keepers;
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(w.probe("Keeper").hits, 5) << "the survivor, not a fresh copy";
    // Compares handles: Other is new after the second load, so its reference was resolved again
    // and must reach the object that was already there.
    EXPECT_EQ(w.probe("Other").target.handle, w.find("Keeper").handle());
    // The log is not cleared between the loads, so these counts cover both: Keeper was created
    // once and Other twice.
    const auto created = std::count(probeLog().begin(), probeLog().end(), "keeper:create");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "other:create"), 2);
}

TEST(SceneLoader, FragmentsExtendObjectsDeclaredElsewhere) {
    World w;
    // Loads a scene by its index instead of from text in the test, so the names and the label
    // checked below are fixed by that scene's files and must change along with them.
    w.engine->loadSceneNow(0);
    GameObject& host = w.find("Host");
    EXPECT_NE(host.get<Probe>(), nullptr);
    EXPECT_NE(host.get<Quiet>(), nullptr) << "added by the fragment";
    EXPECT_EQ(host.get<Quiet>()->label, "from-fragment");
    EXPECT_NE(w.engine->scene().find("FragmentObject"), nullptr);
}

}  // namespace
}  // namespace hg::test
