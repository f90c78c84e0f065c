#include "platform/drawing/screen_rest.hpp"

#include <gtest/gtest.h>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/probe.hpp"

namespace hg {
namespace {

void nothing(Canvas&, Color, const Look&) {}

// A world with a figure at the middle, a button, a pulsing label, and a full-screen
// panel (off until a test shows it) of the alpha the test gives.
class Resting : public ::testing::Test {
protected:
    Resting() {
        figures.add("still", nothing, {.held = true});
        figures.add("twinkle", nothing);
        world.backend.watchRest(figures);
    }
    void load(float panelAlpha = 0.7f) {
        world.load(R"({"objects": [
          {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 6.5}},
          {"name": "Walker", "position": [0, 0, 0], "sprite": {"shape": "box", "size": [1, 1]}},
          {"name": "Button", "ui": {"anchor": [0.5, 0.8], "size": [200, 100], "color": "#336633", "button": true, "text": "GO"}},
          {"name": "Label", "ui": {"anchor": [0.5, 0.2], "size": [200, 100], "text": "HI"}, "animator": {"shows": {"Hello": "pop"}}},
          {"name": "Icon", "ui": {"anchor": [0.2, 0.2], "size": [60, 60], "image": true, "picture": "still"}},
          {"name": "Panel", "active": false,
           "ui": {"stretch": true, "order": 10, "color": [0, 0, 0, )" + std::to_string(panelAlpha) + R"(]}}
        ]})");
        for (Handle h : world.engine->scene().objects())
            if (GameObject* o = world.engine->scene().get(h); o && o->name() == "Panel") panel = o;
        world.frames(1);
    }
    std::uint64_t drawnIn(int n) {
        const std::uint64_t before = world.backend.rest().framesDrawn();
        world.frames(n);
        return world.backend.rest().framesDrawn() - before;
    }
    Figures figures;
    test::World world;
    GameObject* panel = nullptr;  // kept across frames: the test removes nothing
};

TEST_F(Resting, AFigureOnRunningTimeDrawsEveryFrameAndRestsWhenTimeStands) {
    load();
    EXPECT_EQ(drawnIn(60), 60u) << "a figure's looks follow game time";
    world.engine->setTimeScale(0.0f);
    world.frames(1);
    EXPECT_EQ(drawnIn(60), 0u);
    // Moved while time stands, it is drawn in that frame.
    world.find("Walker").setPosition({1, 0, 0});
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(drawnIn(10), 0u);
}

TEST_F(Resting, AFigureWhollyOffTheScreenKeepsNothingDrawing) {
    load();
    world.find("Walker").setPosition({0, -40, 0});
    world.frames(1);
    EXPECT_EQ(drawnIn(60), 0u);
}

TEST_F(Resting, AUiAnimationDrawsUntilItSettles) {
    load();
    world.find("Walker").remove();
    world.frames(2);
    ASSERT_EQ(drawnIn(30), 0u);
    world.find("Label").setAnimTrigger("Hello");
    // A pop takes a quarter of a second: 15 frames, then it has its last look.
    const std::uint64_t drawn = drawnIn(60);
    EXPECT_GE(drawn, 15u);
    EXPECT_LE(drawn, 17u);
}

TEST_F(Resting, APictureWithMotionOfItsOwnKeepsDrawingAHeldOneDoesNot) {
    load();
    world.find("Walker").remove();
    world.frames(2);
    ASSERT_EQ(drawnIn(30), 0u);
    world.find("Icon").ui->picture = "twinkle";
    EXPECT_EQ(drawnIn(30), 30u);
    world.find("Icon").ui->picture = "still";
    world.frames(1);
    EXPECT_EQ(drawnIn(30), 0u);
}

TEST_F(Resting, AFingerOnAButtonAndATextChangeAreDrawnAtOnce) {
    load();
    world.engine->setTimeScale(0.0f);
    world.frames(2);
    ASSERT_EQ(drawnIn(10), 0u);
    float x, y, w, h;
    world.engine->uiRect(world.find("Button"), x, y, w, h);
    world.engine->touchDown({x + w / 2, y + h / 2});
    EXPECT_EQ(drawnIn(1), 1u) << "the button shows pressed";
    EXPECT_EQ(drawnIn(10), 0u);
    world.find("Label").ui->text = "HELLO";
    EXPECT_EQ(drawnIn(1), 1u);
}

struct Cover {
    float alpha;
    bool walkerMovesDrawn;  // beneath the panel, a figure moved is drawn
};
class CoveredByAPanel : public Resting, public ::testing::WithParamInterface<Cover> {};

// Beneath a full-screen panel the figures' own motion on running time does not keep the
// screen drawing; beneath a see-through one a figure that moves still shows, beneath an
// opaque one nothing does.
TEST_P(CoveredByAPanel, HoldsTheMotionBeneathIt) {
    load(GetParam().alpha);
    panel->setActive(true);
    world.frames(1);
    EXPECT_EQ(drawnIn(60), 0u);
    world.find("Walker").setPosition({1, 0, 0});
    EXPECT_EQ(drawnIn(1), GetParam().walkerMovesDrawn ? 1u : 0u);
    panel->setActive(false);
    EXPECT_EQ(drawnIn(10), 10u);
}
INSTANTIATE_TEST_SUITE_P(Alphas, CoveredByAPanel, ::testing::Values(Cover{0.7f, true}, Cover{1.0f, false}));

// Half a second of frames drawn keeps the screen awake, a second at rest lets it sleep; a
// short animation does neither.
TEST_F(Resting, KeepsTheScreenAwakeWhileThePictureMoves) {
    load();
    EXPECT_FALSE(world.backend.rest().keepAwake());
    world.frames(ScreenRest::kFramesToWake - 2);
    EXPECT_FALSE(world.backend.rest().keepAwake());
    world.frames(1);
    EXPECT_TRUE(world.backend.rest().keepAwake());
    world.engine->setTimeScale(0.0f);
    world.frames(ScreenRest::kFramesToSleep - 1);
    EXPECT_TRUE(world.backend.rest().keepAwake());
    world.frames(1);
    EXPECT_FALSE(world.backend.rest().keepAwake());
    world.find("Label").setAnimTrigger("Hello");
    world.frames(60);
    EXPECT_FALSE(world.backend.rest().keepAwake()) << "a pop is no run";
}

TEST_F(Resting, WakeDrawsTheNextFrameWhateverItShows) {
    load();
    world.engine->setTimeScale(0.0f);
    world.frames(2);
    ASSERT_EQ(drawnIn(10), 0u);
    world.backend.rest().wake();
    EXPECT_EQ(drawnIn(1), 1u);
    EXPECT_EQ(drawnIn(10), 0u);
}

}  // namespace
}  // namespace hg
