// UI panels and held figures are drawn once into textures and copied while they
// look the same, looking as they did drawn directly; one that changes every frame
// is drawn directly every frame, and one that changed is drawn into its texture
// again once it holds still. A held figure's moving part moves on over its copy.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "platform/offscreen.hpp"
#include "platform/core/scene.hpp"

namespace hg::sdl {
namespace {

// A translucent bar across the top, a button, a greyed button, a cut bar, a soft round badge.
const char* const kPanels = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
  {"name": "Top", "ui": {"anchor": [0.5, 0], "position": [0, 60], "size": [720, 120], "color": [0, 0, 0, 0.45]}},
  {"name": "Buy", "ui": {"anchor": [0.5, 0.4], "size": [300, 140], "color": "#3a8fd8", "button": true}},
  {"name": "Locked", "ui": {"anchor": [0.5, 0.6], "size": [300, 140], "color": [0.6, 0.3, 0.8, 0.7], "button": true,
   "interactable": false}},
  {"name": "Bar", "ui": {"anchor": [0.5, 1], "position": [0, -80], "size": [600, 60], "color": "#e04040", "image": true,
   "fillAmount": 0.65}},
  {"name": "Badge", "ui": {"anchor": [0.2, 0.8], "size": [120, 120], "color": [1, 0.9, 0.2, 0.5], "image": true}}
]})";

// Compares byte by byte, so one channel of one pixel is enough to raise the result: 10 against 250
// gives 240. The loop runs over the length of a, so b must be at least as long.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

// A panel not seen before goes into its texture in its very first frame, unlike a changed one,
// which has to look the same for two frames running. The count is a running total, so an unchanged
// 5 means nothing was drawn into a texture again. The pixels must match exactly here, because
// later frames copy the same textures.
TEST_F(Offscreen, PanelsAreDrawnIntoTexturesOnceAndCopiedWhileTheyHoldStill) {
    load(kPanels);
    frame();
    EXPECT_EQ(draw->keptBakes(), 5u) << "each new panel is drawn into its texture";
    const std::vector<std::uint8_t> first = pixels();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(draw->keptBakes(), 5u) << "steady frames draw no panel again";
    EXPECT_EQ(pixels(), first);
}

// The fill goes from 0.1 to 0.55 in steps of 0.05, so no frame repeats the look of the one before
// it and the count stays put. The frame after the loop shows 0.55 a second time, and that repeat
// is what sends the bar into its texture.
TEST_F(Offscreen, APanelChangingEveryFrameIsDrawnDirectlyAndIntoItsTextureOnceItHoldsStill) {
    load(kPanels);
    UiPart& bar = *engine->scene().find("Bar")->ui;
    frame();
    const std::size_t still = draw->keptBakes();
    for (int i = 0; i < 10; ++i) {
        bar.fillAmount = 0.1f + 0.05f * static_cast<float>(i);
        frame();
    }
    EXPECT_EQ(draw->keptBakes(), still) << "a filling bar is drawn directly";
    // Taken from the last frame of the loop, so it shows the same fill of 0.55 as the copy it is
    // compared with.
    const std::vector<std::uint8_t> drawnDirectly = pixels();
    frame();
    EXPECT_EQ(draw->keptBakes(), still + 1) << "once it holds still, it is drawn into its texture again";
    // Colours divided by alpha and multiplied again round a little at soft edges.
    EXPECT_LE(largestDifference(pixels(), drawnDirectly), 8) << "the copy looks as the bar drawn directly did";
    // The texture now holds the bar at 0.55; were it copied regardless of the new fill, this frame
    // would look unchanged.
    bar.fillAmount = 0.3f;
    frame();
    EXPECT_NE(pixels(), drawnDirectly) << "a change shows in the frame it is made";
}

// A hut whose smoke rises with time, and a shed without; both shake when struck.
const char* const kHeld = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
  {"name": "Hut", "position": [0, -2, 0], "sprite": {"shape": "hut", "color": "#c08040", "size": [3, 2]},
   "animator": {"shows": {"Struck": "shake"}}}
]})";

// Depends on the shake but not on the time, which is what lets one drawing serve many frames. The
// roof's tip is at 0.5 when still and at 0.55 for a shake of 1, so a shaking hut no longer matches
// its kept drawing.
void hut(Canvas& c, Color color, const Look& l) {
    c.roundRect({0, 0}, {0.5f, 0.4f}, 0.1f, color);
    c.polygon({{-0.5f, 0.3f}, {0.5f, 0.3f}, {0.0f, 0.5f + 0.05f * l.shake}}, shade(color, 0.6f));
}

// Only the fraction of the time counts, so the puff climbs from 0.6 towards 0.9 and starts over:
// at time 2.25 it is at 0.675. Because it changes with time it is given as the moving part, apart
// from the held drawing.
void smoke(Canvas& c, Color, const Look& l) { c.circle({0.3f, 0.6f + 0.3f * (l.time - std::floor(l.time))}, 0.08f, {1, 1, 1, 0.6f}); }

// The shed shares the hut's drawing but has no smoke. Tests that compare whole frames taken at
// different times switch to it, since rising smoke alone would make those frames differ.
class HeldFigure : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        figures.add("hut", hut, {.held = true, .reach = 0.3f, .moving = smoke});
        figures.add("shed", hut, {.held = true, .reach = 0.3f});
        load(kHeld);
    }
};

TEST_F(HeldFigure, IsDrawnOnceAndCopiedWhileItsMovingPartMovesOn) {
    frame();
    EXPECT_EQ(draw->keptBakes(), 1u);
    frame();
    const std::vector<std::uint8_t> early = pixels();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(draw->keptBakes(), 1u) << "time alone does not draw it again";
    EXPECT_NE(pixels(), early) << "the smoke rose";
}

TEST_F(HeldFigure, AShakeIsDrawnDirectlyAndAfterItTheKeptDrawingServesAgain) {
    // Switched before the first frame, so the hut itself is never drawn into a texture and the
    // count of 1 below belongs to the shed.
    engine->scene().find("Hut")->sprite->shape = "shed";
    frame();
    const std::vector<std::uint8_t> before = pixels();
    engine->scene().find("Hut")->setAnimTrigger("Struck");
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_NE(pixels(), before) << "it shakes";
    // These frames let the shake run out before the picture is compared again.
    for (int i = 0; i < 20; ++i) engine->frame(1.0 / 60.0);
    frame();
    EXPECT_EQ(draw->keptBakes(), 1u) << "a shaking look is drawn directly, and the still one is kept";
    // Exact equality is possible because the texture made before the shake is copied again; a
    // second drawing into it would have raised the count to 2.
    EXPECT_EQ(pixels(), before);
}

TEST_F(HeldFigure, TheCopyLooksAsTheDrawingDid) {
    GameObject& shed = *engine->scene().find("Hut");
    shed.sprite->shape = "shed";
    frame();
    for (int i = 0; i < 5; ++i) {
        // Red goes from 0.5 to 0.9, a new look each frame. The frame after the loop repeats 0.9
        // and so gets its texture.
        shed.sprite->color = {0.5f + 0.1f * static_cast<float>(i), 0.5f, 0.25f, 1.0f};
        frame();
    }
    EXPECT_EQ(draw->keptBakes(), 1u) << "a colour changing every frame is drawn directly";
    const std::vector<std::uint8_t> drawnDirectly = pixels();
    frame();
    EXPECT_EQ(draw->keptBakes(), 2u) << "once it holds still, it is drawn into its texture again";
    // Colours divided by alpha and multiplied again round a little at soft edges.
    EXPECT_LE(largestDifference(pixels(), drawnDirectly), 8);
}

// A still icon beside one whose hand turns with time, on a screen that may dim it.
const char* const kPictures = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
  {"name": "Icon", "ui": {"anchor": [0.3, 0.3], "size": [240, 240], "image": true, "picture": "icon", "button": true},
   "animator": {"shows": {"Dim": "tint"}, "tint": [0.5, 0.6, 1, 1]}},
  {"name": "Dial", "ui": {"anchor": [0.7, 0.7], "size": [240, 240], "image": true, "picture": "dial"}}
]})";

// Takes nothing from the look, so only its colour can change what it draws.
void icon(Canvas& c, Color color, const Look&) {
    c.roundRect({-0.14f, 0.0f}, {0.08f, 0.3f}, 0.04f, color);
    c.circle({0.14f, 0.0f}, 0.2f, shade(color, 0.7f));
}

// The hand turns by 3 radians per unit of time, and its tip at 0.3 stays within the disc of radius
// 0.4. It has no separate moving part, so the whole picture has to be drawn anew as time passes.
void dial(Canvas& c, Color color, const Look& l) {
    c.circle({0, 0}, 0.4f, color);
    c.capsule({0, 0}, {0.3f * std::cos(l.time * 3.0f), 0.3f * std::sin(l.time * 3.0f)}, 0.06f, {0.1f, 0.1f, 0.1f, 1});
}

class Pictures : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on to load a scene.
        if (IsSkipped()) return;
        figures.add("icon", hg::sdl::icon, {.held = true});
        // Registered without the held option, so it gets no texture and adds nothing to the count.
        figures.add("dial", hg::sdl::dial);
        load(kPictures);
    }
    // The icon's rect on the quarter-size test screen, and the dial's.
    std::vector<std::uint8_t> iconPart() { return part(24, 66); }
    // The corners follow from the anchors on a 180 by 320 screen: the icon's centre is at 0.3 of
    // each side, (54, 96), and half its 60 pixel width less gives (24, 66). The dial's centre at
    // 0.7 is (126, 224), giving (96, 194). Moving either anchor in the scene means changing these
    // too.
    std::vector<std::uint8_t> dialPart() { return part(96, 194); }

private:
    // Copies a square of 60 by 60 pixels, row by row, from a frame stored as four bytes a pixel,
    // which gives 14400 bytes.
    std::vector<std::uint8_t> part(int x0, int y0) {
        const std::vector<std::uint8_t> frame = pixels();
        std::vector<std::uint8_t> out;
        for (int y = y0; y < y0 + 60; ++y) {
            const auto row = frame.begin() + (y * kW + x0) * 4;
            out.insert(out.end(), row, row + 60 * 4);
        }
        return out;
    }
};

TEST_F(Pictures, AStillPictureIsDrawnOnceWhileOneMovingWithTimeIsDrawnEveryFrame) {
    frame();
    EXPECT_EQ(draw->keptBakes(), 1u) << "the still icon goes into a texture, the dial does not";
    const std::vector<std::uint8_t> icon = iconPart();
    const std::vector<std::uint8_t> dial = dialPart();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(draw->keptBakes(), 1u);
    EXPECT_EQ(iconPart(), icon);
    EXPECT_NE(dialPart(), dial) << "the dial's hand turned";
}

// One way to alter the icon's look. The lambdas below capture nothing, so they convert to the
// plain function pointer, and PrintTo lets GoogleTest show the name instead of raw bytes.
struct PictureChange {
    const char* name;
    void (*apply)(GameObject& icon);
    friend void PrintTo(const PictureChange& c, std::ostream* os) { *os << c.name; }
};

class PictureLooks : public Pictures, public ::testing::WithParamInterface<PictureChange> {};

// Only the icon's square is compared, because the dial turns all the while and would make any two
// whole frames differ. The change is applied once and then left alone: its first frame is drawn
// directly, and the second, looking the same, goes into a texture.
TEST_P(PictureLooks, AChangeShowsAtOnceAndItsCopyLooksAsItsDrawingDid) {
    GameObject& target = *engine->scene().find("Icon");
    frame();
    const std::vector<std::uint8_t> before = iconPart();
    GetParam().apply(target);
    frame();
    const std::vector<std::uint8_t> drawnDirectly = iconPart();
    EXPECT_NE(drawnDirectly, before) << "the change shows in the frame it is made";
    EXPECT_EQ(draw->keptBakes(), 1u) << "a look seen for one frame is drawn directly";
    frame();
    EXPECT_EQ(draw->keptBakes(), 2u) << "once it holds still it is drawn into its texture";
    EXPECT_LE(largestDifference(iconPart(), drawnDirectly), 8);
}

// The three cases reach the look by different routes: the part's own colour, its interactable
// state, and the tint the animator shows while "Dim" is set.
INSTANTIATE_TEST_SUITE_P(
    Changes, PictureLooks,
    ::testing::Values(PictureChange{"colour", [](GameObject& o) { o.ui->color = {1.0f, 0.5f, 0.2f, 1.0f}; }},
                      PictureChange{"disabled", [](GameObject& o) { o.ui->interactable = false; }},
                      PictureChange{"tinted", [](GameObject& o) { o.setAnimBool("Dim", true); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A post standing on the ground, and a crate on a lower layer standing on the post's shadow.
const char* const kShadowed = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
  {"name": "Post", "position": [0, 0, 0], "sprite": {"shape": "post", "color": "#c0a060", "size": [2, 2], "layer": 2}},
  {"name": "Crate", "position": [-0.3, -0.9, 0], "sprite": {"shape": "box", "color": "#e0e0e0", "size": [0.3, 0.3], "layer": 1}}
]})";

TEST_F(Offscreen, AHeldFiguresShadowIsKeptAndStillFallsUnderEveryFigure) {
    // The crate uses a shape that is not registered as held here, so it adds nothing to the count
    // of textures.
    figures.add("post", [](Canvas& c, Color color, const Look&) { c.rect({0, 0.1f}, {0.15f, 0.4f}, color); }, {.shadow = true, .held = true});
    load(kShadowed);
    frame();
    EXPECT_EQ(draw->keptBakes(), 2u) << "the post and its shadow, each in a texture";
    const std::vector<std::uint8_t> first = pixels();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(draw->keptBakes(), 2u);
    EXPECT_EQ(pixels(), first);
    // The crate's centre, on the shadow: the crate's own colour, not darkened by the shadow.
    const std::size_t at = (static_cast<std::size_t>(kH / 2 + 29) * kW + kW / 2 - 10) * 4;
    EXPECT_EQ(first[at], 0xe0);
    // The view is 10 units high on 320 pixels, 32 to a unit, so the crate at (-0.3, -0.9) is about
    // 10 pixels left of the middle and 29 below it. This point is as far to the right, clear of
    // the crate, which reaches only about 5 pixels from its centre. The third byte is blue, 0x80
    // in the background.
    const std::size_t ground = (static_cast<std::size_t>(kH / 2 + 29) * kW + kW / 2 + 10) * 4;
    EXPECT_LT(first[ground + 2], 0x80) << "the shadow darkens the ground beside it";
}

}  // namespace
}  // namespace hg::sdl
