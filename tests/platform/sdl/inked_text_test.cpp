// A text that keeps its colour is drawn as one texture holding it and its shadow, and
// looks as the shadow and the glyphs drawn one over the other do; one whose colour
// changes every frame is drawn as those two copies. A new text shows in its first frame.
#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/offscreen.hpp"
#include "platform/core/scene.hpp"

namespace hg::sdl {
namespace {

const char* const kFont = HOMEGUARD_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf";

const char* const kLabel = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
  {"name": "Label", "ui": {"anchor": [0.5, 0.5], "size": [160, 90], "text": "", "fontSize": 30}}
]})";

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

struct TextCase {
    const char* name;
    const char* text;
    float fontSize;  // reference pixels; the test screen is a quarter of the reference
    Color color;
    float width;  // of the rect, reference pixels: a narrow one wraps the text
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

// One label on the offscreen screen, for each test to set.
class LabelScreen : public Offscreen {
protected:
    void SetUp() override {
        Offscreen::SetUp();
        if (IsSkipped()) return;
        load(kLabel, kFont);
        label = &*engine->scene().find("Label")->ui;
    }
    UiPart* label = nullptr;
};

class InkedText : public LabelScreen, public ::testing::WithParamInterface<TextCase> {
protected:
    void SetUp() override {
        LabelScreen::SetUp();
        if (IsSkipped()) return;
        label->text = GetParam().text;
        label->fontSize = GetParam().fontSize;
        label->size.x = GetParam().width;
    }
};

TEST_P(InkedText, ASteadyTextLooksAsItsShadowAndGlyphsDrawnOneOverTheOther) {
    const Color color = GetParam().color;
    label->text.reset();
    frame();
    const std::vector<std::uint8_t> empty = pixels();
    label->text = GetParam().text;
    // First in another colour; then the case's colour, new that frame, is drawn as two copies.
    label->textColor = {0.2f, 0.9f, 0.4f, 1.0f};
    frame();
    label->textColor = color;
    frame();
    const std::vector<std::uint8_t> twoCopies = pixels();
    frame();
    const std::vector<std::uint8_t> inked = pixels();
    frame();
    EXPECT_GT(largestDifference(twoCopies, empty), 40) << "the text shows";
    // SDL's blend rounds by a shift, not a division: a level or so a blend, one blend where there were two.
    EXPECT_LE(largestDifference(inked, twoCopies), 3) << "one texture looks as the two copies did";
    EXPECT_EQ(pixels(), inked) << "and stays as it is";
}

INSTANTIATE_TEST_SUITE_P(Texts, InkedText,
                         ::testing::Values(TextCase{"white", "150", 44, {1, 1, 1, 1}, 160},
                                           TextCase{"greyed", "Poison 400", 24, {0.6f, 0.6f, 0.6f, 0.7f}, 120},
                                           TextCase{"small", "x2", 20, {1, 0.84f, 0.36f, 1}, 160},
                                           TextCase{"faint", "Paused", 40, {1, 0.8f, 0.3f, 0.35f}, 300}),
                         [](const auto& param) { return std::string(param.param.name); });

class FadingText : public LabelScreen {
protected:
    void SetUp() override {
        LabelScreen::SetUp();
        if (IsSkipped()) return;
        label->text = "GO";
        label->fontSize = 60;
    }
};

TEST_F(FadingText, ShowsEachFramesAlphaAndANewTextShowsInItsFirstFrame) {
    label->textColor = {1, 1, 1, 0.0f};
    frame();
    const std::vector<std::uint8_t> none = pixels();
    int last = 0;
    for (int i = 1; i <= 5; ++i) {
        label->textColor.a = 0.2f * static_cast<float>(i);
        frame();
        const int shown = largestDifference(pixels(), none);
        EXPECT_GT(shown, last) << "alpha " << label->textColor.a;
        last = shown;
    }
    const std::vector<std::uint8_t> go = pixels();
    label->text = "NO";
    frame();
    EXPECT_NE(pixels(), go) << "the new text is drawn in the frame it is set";
}

}  // namespace
}  // namespace hg::sdl
