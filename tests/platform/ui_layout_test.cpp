/*
 * Loads small JSON scenes into a test world and checks where the engine puts their UI rects, in
 * screen pixels. The screen size goes to the backend before the scene is loaded, and rectOf then
 * asks for a named object's rect. Expected numbers scale a 720 by 1280 reference by the smaller of
 * width / 720 and height / 1280.
 */
#include <gtest/gtest.h>

#include "platform/probe.hpp"

namespace hg::test {
namespace {

struct Rect {
    // The top left corner and the size, with y growing downwards: a centre is x + w / 2, y + h /
    // 2.
    float x, y, w, h;
};

Rect rectOf(World& w, const std::string& name) {
    Rect r{};
    w.engine->uiRect(w.find(name), r.x, r.y, r.w, r.h);
    return r;
}

// The reference layout scales uniformly to fit; anchors follow the real edges, on
// screens wider than the reference those of its centred column.
TEST(UiLayout, AnchorsFollowTheScreenAndStretchCoversIt) {
    struct Case {
        Vec2 screen;
        float scale;
        float right;  // the right edge anchors hang from
    };
    // At 900 by 1280 the scale is min(1.25, 1) = 1, so the 720 wide column runs from 90 to 810. At
    // 1400 by 800 it is 0.625: the column is 450 wide and ends at 475 + 450 = 925.
    for (const Case c : {Case{{720, 1280}, 1.0f, 720}, Case{{540, 1080}, 0.75f, 540}, Case{{1080, 1920}, 1.5f, 1080},
                         Case{{900, 1280}, 1.0f, 810}, Case{{800, 800}, 0.625f, 625}, Case{{1400, 800}, 0.625f, 925}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        World w;
        w.backend.setScreenSize(c.screen);
        w.load(R"({"objects": [
            {"name": "Dim", "ui": {"stretch": true, "size": [720, 1280]}, "children": [
                {"name": "Title", "ui": {"anchor": [0.5, 0.25], "size": [400, 100]}}]},
            {"name": "Pause", "ui": {"anchor": [1, 0], "position": [-60, 60], "size": [80, 80], "button": true}}]})");
        const Rect dim = rectOf(w, "Dim");
        EXPECT_FLOAT_EQ(dim.w, c.screen.x);
        EXPECT_FLOAT_EQ(dim.h, c.screen.y);
        const Rect title = rectOf(w, "Title");
        EXPECT_FLOAT_EQ(title.x + title.w / 2, c.screen.x / 2);
        EXPECT_FLOAT_EQ(title.y + title.h / 2, c.screen.y / 4);
        EXPECT_FLOAT_EQ(title.w, 400 * c.scale);
        const Rect pause = rectOf(w, "Pause");
        // The centre is 60 units left of the edge and half the width is 40, which leaves 20.
        EXPECT_FLOAT_EQ(pause.x + pause.w, c.right - 20 * c.scale) << "hangs from the right edge";
        EXPECT_EQ(w.engine->buttonAt({c.right - 60 * c.scale, 60 * c.scale}), &w.find("Pause"));
    }
}

TEST(UiLayout, TallPhonesKeepTheUiOutOfTheNotchAndTheHomeIndicator) {
    World w;
    w.backend.setScreenSize({1080, 2340});  // 19.5:9
    w.load(R"({"objects": [
        {"name": "Dim", "ui": {"stretch": true}},
        {"name": "Score", "ui": {"anchor": [0.5, 0], "position": [0, 40], "size": [200, 80]}},
        {"name": "Bar", "ui": {"anchor": [0.5, 1], "position": [0, -30], "size": [600, 60]}}]})");
    EXPECT_FLOAT_EQ(rectOf(w, "Dim").y, 0.0f) << "a full-screen dim still covers everything";
    EXPECT_FLOAT_EQ(rectOf(w, "Dim").h, 2340.0f);
    const float k = 1.5f;
    // Half the height cancels the offset of 40, so the top lies right on the inset of 4%, 93.6
    // pixels.
    EXPECT_FLOAT_EQ(rectOf(w, "Score").y, 0.04f * 2340 + (40 - 40) * k) << "hangs from below the notch";
    const Rect bar = rectOf(w, "Bar");
    EXPECT_FLOAT_EQ(bar.y + bar.h, 2340 - 0.025f * 2340 - 0.0f * k);
}

TEST(UiLayout, AWorldRectHangsWhereItsObjectStandsOnTheField) {
    World w;
    w.backend.setScreenSize({540, 960});
    w.load(R"({"objects": [
        {"name": "Cam", "camera": {"orthographicSize": 5}},
        {"name": "Canvas", "ui": {"stretch": true}, "children": [
          {"name": "Bar", "position": [1, 2, 0], "ui": {"world": true, "position": [0, -10], "size": [100, 20]}}]}]})");
    const Rect bar = rectOf(w, "Bar");
    const Vec2 at = w.engine->worldToScreen({1, 2, 0});
    EXPECT_FLOAT_EQ(bar.x + bar.w / 2, at.x);
    // 540 / 720 gives the scale of 0.75; the offset is scaled, the object's projected position is
    // not.
    EXPECT_FLOAT_EQ(bar.y + bar.h / 2, at.y - 10 * 0.75f);
    EXPECT_FLOAT_EQ(bar.w, 75.0f);
    w.find("Bar").setPosition({-1, 0, 0});
    // No frame runs after the move, so the rect must come from the object's current position.
    EXPECT_FLOAT_EQ(rectOf(w, "Bar").x + bar.w / 2, w.engine->worldToScreen({-1, 0, 0}).x);
}

}  // namespace
}  // namespace hg::test
