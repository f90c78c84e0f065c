// UI panels that hold still are drawn once into textures and copied from then on,
// looking as they did drawn directly; a panel that changes every frame is drawn
// directly every frame, and one that changed is drawn into its texture again once.
#include <algorithm>
#include <cstdlib>

#include "platform/offscreen.hpp"
#include "platform/scene.hpp"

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

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

TEST_F(Offscreen, PanelsAreDrawnIntoTexturesOnceAndCopiedWhileTheyHoldStill) {
    load(kPanels);
    frame();
    EXPECT_EQ(draw->panelBakes(), 5u) << "each new panel is drawn into its texture";
    const std::vector<std::uint8_t> first = pixels();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(draw->panelBakes(), 5u) << "steady frames draw no panel again";
    EXPECT_EQ(pixels(), first);
}

TEST_F(Offscreen, APanelChangingEveryFrameIsDrawnDirectlyAndIntoItsTextureOnceItHoldsStill) {
    load(kPanels);
    UiPart& bar = *engine->scene().find("Bar")->ui;
    frame();
    const std::size_t still = draw->panelBakes();
    for (int i = 0; i < 10; ++i) {
        bar.fillAmount = 0.1f + 0.05f * static_cast<float>(i);
        frame();
    }
    EXPECT_EQ(draw->panelBakes(), still) << "a filling bar is drawn directly";
    const std::vector<std::uint8_t> drawnDirectly = pixels();
    frame();
    EXPECT_EQ(draw->panelBakes(), still + 1) << "once it holds still, it is drawn into its texture again";
    // Colours divided by alpha and multiplied again round a little at soft edges.
    EXPECT_LE(largestDifference(pixels(), drawnDirectly), 8) << "the copy looks as the bar drawn directly did";
    bar.fillAmount = 0.3f;
    frame();
    EXPECT_NE(pixels(), drawnDirectly) << "a change shows in the frame it is made";
}

}  // namespace
}  // namespace hg::sdl
