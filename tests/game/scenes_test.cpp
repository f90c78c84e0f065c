// Every scene of the game loads, and every template of it can be created and run.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/enemies/bosses.hpp"
#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "support/test_game.hpp"

namespace hg::test {
namespace {

class GameScenes : public ::testing::TestWithParam<int> {};

TEST_P(GameScenes, LoadAndRunWithEveryTemplateInstantiated) {
    TestGame game;
    ASSERT_NO_THROW(game.loadScene(GetParam()));
    game.frames(2);
    std::vector<std::string> names;
    for (const GameObject* t : game.scene().templates()) names.push_back(t->name());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NO_THROW(game.instantiate(name, {0.0f, 2.0f, 0.0f}));
        game.frames(3);
    }
    game.run(2.0);
    EXPECT_EQ(game.engine().sceneIndex(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameScenes, ::testing::Values(0, 1));

// The renderer shows only what an animator declares: every animation the game sets
// in a run (shots, bites, deaths, blood, the barrier's hits and fall, the camera's
// shake) must be declared on the object it is set on, or it would silently show nothing.
TEST(GameScenes, EveryAnimationTheGameSetsIsDeclaredWhereItIsSet) {
    TestGame game;
    game.loadScene(1);
    game.frames(2);
    ASSERT_TRUE(game.engine().press(game.object("ButtonStartGame")));
    game.frames(2);
    game.instantiate("Barrier", {0.0f, -3.6f, 0.0f});
    game.call("Main Camera", "TestShakeCamera", "ActiveButtonShakeCamera");
    game.engine().touchDown({360.0f, 1100.0f});
    game.run(20.0);
    game.engine().touchUp();
    game.run(40.0);

    std::set<std::string> seen;
    for (const Json& e : game.trace({"anim"})) {
        const std::string object = e["object"].get<std::string>();
        const std::string name = e.contains("trigger") ? e["trigger"] : e.contains("flag") ? e["flag"] : e["play"];
        seen.insert(name);
        const GameObject* o = game.scene().findTemplate(object);
        for (Handle h : game.scene().objects())
            if (const GameObject* live = game.scene().get(h); !o && live && live->name() == object) o = live;
        ASSERT_NE(o, nullptr) << object;
        ASSERT_TRUE(o->animator) << object;
        EXPECT_TRUE(o->animator->shows.contains(name)) << object << " sets " << name << " but its animator does not say what it shows";
    }
    for (const char* name : {"KilerAnimator", "StartDeath", "StartTakeDamage", "animationInvisible", "ShakeBarrier", "BreakBarrier", "ShakeCamera"})
        EXPECT_TRUE(seen.contains(name)) << "the run never set " << name;
}

// What the game's two scenes hold: the names of their objects and templates (children
// too), their tags, and the animation names their animators declare.
struct SceneNames {
    std::set<std::string> objects, tags, animations;

    void add(const Scene& scene, const GameObject& o) {
        objects.insert(o.name());
        tags.insert(o.tag());
        if (o.animator)
            for (const auto& [name, looks] : o.animator->shows) animations.insert(name);
        for (Handle h : o.children())
            if (const GameObject* child = scene.get(h)) add(scene, *child);
    }
};

SceneNames namesOfTheGameScenes() {
    SceneNames names;
    for (int index : {0, 1}) {
        TestGame game;
        game.loadScene(index);
        for (Handle h : game.scene().objects())
            if (const GameObject* o = game.scene().get(h); o && !o->parent()) names.add(game.scene(), *o);
        for (const GameObject* t : game.scene().templates()) names.add(game.scene(), *t);
    }
    return names;
}

// The constants of src/game/scene_names.hpp, by namespace: read from the file, so
// a name added there is checked without a second list to keep.
std::map<std::string, std::vector<std::string>> namesTheCodeUses() {
    std::ifstream in(std::string(HOMEGUARD_SCENES_DIR) + "/../src/game/scene_names.hpp");
    EXPECT_TRUE(in) << "cannot read scene_names.hpp";
    const std::regex space(R"re(^namespace (\w+) \{)re");
    const std::regex constant(R"re(^inline constexpr const char\* \w+ = "([^"]*)";)re");
    std::map<std::string, std::vector<std::string>> names;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, space)) current = m[1];
        else if (std::regex_search(line, m, constant)) names[current].push_back(m[1]);
    }
    return names;
}

// A name the code spells that no scene holds would match nothing, silently: every
// object name, tag and animation name the code uses is in the scenes.
TEST(GameScenes, HoldEveryNameTheCodeUses) {
    const SceneNames scenes = namesOfTheGameScenes();
    const auto code = namesTheCodeUses();
    const std::pair<const char*, const std::set<std::string>*> kinds[] = {
        {"named", &scenes.objects}, {"tags", &scenes.tags}, {"triggers", &scenes.animations}};
    for (const auto& [kind, found] : kinds) {
        ASSERT_TRUE(code.contains(kind)) << "no namespace " << kind << " in scene_names.hpp";
        for (const std::string& name : code.at(kind))
            EXPECT_TRUE(found->contains(name)) << kind << "::" << name << " is in no scene";
    }
}

// A finger meant for one button of a screen must never land on another: the
// buttons shown together on each full-screen panel keep clear of each other.
class ScreenButtons : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenButtons, NeverOverlapOnTheirScreen) {
    TestGame game;
    game.loadScene(1);
    game.frames(2);
    struct Box {
        std::string name;
        float x, y, w, h;
    };
    std::vector<Box> buttons;
    // The screens are hidden until they open; their layout is already fixed.
    const GameObject* screen = nullptr;
    for (Handle h : game.scene().objects())
        if (const GameObject* o = game.scene().get(h); o && o->name() == GetParam()) screen = o;
    ASSERT_NE(screen, nullptr);
    for (Handle h : screen->children()) {
        const GameObject* child = game.scene().get(h);
        if (!child || !child->ui || !child->ui->button) continue;
        Box b{child->name(), 0, 0, 0, 0};
        game.engine().uiRect(*child, b.x, b.y, b.w, b.h);
        buttons.push_back(b);
    }
    ASSERT_GE(buttons.size(), 2u);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const Box& a = buttons[i];
            const Box& b = buttons[j];
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

INSTANTIATE_TEST_SUITE_P(Scene1, ScreenButtons, ::testing::Values("PauseScreen", "WastedScreen"));

// The fourth event sends two Ironclads in side by side, 1.4 units apart: their
// bars, frames and all, stand apart, so each reads as its own boss's.
TEST(BossBars, OfTwoBossesSideBySideStandApart) {
    TestGame game;
    game.loadScene(1);
    game.frames(2);
    std::vector<Handle> bosses;
    for (float x : {-0.7f, 0.7f}) bosses.push_back(game.instantiate("@BossSecond", {x, 2.0f, 0.0f}).handle());
    game.frames(1);
    for (Handle h : bosses) game.engine().dispatch([&] { game.scene().get(h)->get<game::BossSecond>()->ReloadHealthBar(); });
    std::vector<std::array<float, 4>> frames;
    for (Handle h : game.scene().objects())
        if (const GameObject* o = game.scene().get(h); o && o->name() == "HealthBarBossFrame" && o->activeInHierarchy()) {
            std::array<float, 4> r{};
            game.engine().uiRect(*o, r[0], r[1], r[2], r[3]);
            frames.push_back(r);
        }
    ASSERT_EQ(frames.size(), 2u);
    const std::array<float, 4>& a = frames[0];
    const std::array<float, 4>& b = frames[1];
    EXPECT_TRUE(a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0]) << "the two bars overlap";
}

// The game-over screen darkens the run's weapon column but lets it show: the seal
// of a new best stands clear of it, not half over a faint button.
TEST(GameOverSeal, StandsClearOfTheWeaponColumn) {
    TestGame game;
    game.loadScene(1);
    game.frames(2);
    for (Handle h : game.scene().objects())
        if (GameObject* o = game.scene().get(h); o && o->name() == "WastedScreen") o->setActive(true);
    game.call("GameManagerWasted", "SpawnSeal", "SealEvent");
    float sx, sy, sw, sh;
    game.engine().uiRect(game.object("Seal"), sx, sy, sw, sh);
    for (const char* button :
         {"ButtonBuyBarrier", "ButtonBuyMissile", "ButtonBuyPoison", "ButtonBuyCliner", "ButtonBuyLastChance"}) {
        float x, y, w, h;
        game.engine().uiRect(game.object(button), x, y, w, h);
        EXPECT_TRUE(sx + sw <= x || x + w <= sx || sy + sh <= y || y + h <= sy) << "the seal lies over " << button;
    }
}

}  // namespace
}  // namespace hg::test
