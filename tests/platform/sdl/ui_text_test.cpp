// A UI text of several lines is centred line by line in its rect, at every size the
// renderer draws it, the size it opens the font at first included; a font that cannot
// be used costs the text and says why, and nothing else.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

const std::string kFont = std::string(HOMEGUARD_TEST_DATA) + "/../../assets/fonts/DejaVuSans-Bold.ttf";

// The reference screen is a quarter of its size here: a font size of 96 is drawn at 24 pixels.
std::string labelScene(int fontSize) {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#102030"}},
      {"name": "Label", "ui": {"anchor": [0.5, 0.5], "size": [640, 480], "text": "ROLLER\n250", "fontSize": )" +
           std::to_string(fontSize) + R"(, "textColor": "#ffffff"}}]})";
}

struct Span {
    int from = 1 << 30, to = -1;
    double centre() const { return (from + to) / 2.0; }
};

class MultiLineText : public Offscreen, public ::testing::WithParamInterface<int> {};

TEST_P(MultiLineText, EachLineIsCentredInTheRect) {
    load(labelScene(GetParam()), kFont);
    frame();
    const std::vector<std::uint8_t> px = pixels();
    const auto lit = [&](int x, int y) { return px[static_cast<std::size_t>((y * kW + x) * 4)] > 200; };
    int top = kH, bottom = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (lit(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(top, bottom) << "no text drawn";
    // The lines are the lit rows above and below the middle of the text.
    Span first, second;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < kW; ++x) {
            if (!lit(x, y)) continue;
            Span& s = 2 * y < top + bottom ? first : second;
            s.from = std::min(s.from, x);
            s.to = std::max(s.to, x);
        }
    ASSERT_GT(first.to - first.from, second.to - second.from) << "the word is wider than the number";
    EXPECT_NEAR(first.centre(), kW / 2.0, 2.0);
    EXPECT_NEAR(second.centre(), first.centre(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(FontSizes, MultiLineText, ::testing::Values(80, 96, 104),
                         [](const auto& test) { return std::to_string(test.param / 4) + "px"; });

struct Unusable {
    const char* name;
    const char* content;  // of the file at the font's path; none when null
    bool folder;
    const char* why;      // the message's end
};

class UnusableFont : public Offscreen, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableFont, DrawsNoTextAndSaysWhy) {
    const Unusable& u = GetParam();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("homeguard_font_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path font = dir / "font.ttf";
    if (u.folder) std::filesystem::create_directories(font);
    if (u.content) std::ofstream(font, std::ios::binary) << u.content;
    const std::string error = load(labelScene(96), font.string());
    EXPECT_EQ(error.rfind("no text: the font " + font.string() + u.why, 0), 0u) << error;
    frame();
    const std::vector<std::uint8_t> px = pixels();
    for (std::size_t i = 0; i < px.size(); i += 4) ASSERT_LT(px[i], 200) << "text drawn at pixel " << i / 4;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Fonts, UnusableFont,
                         ::testing::Values(Unusable{"missing", nullptr, false, ": no such file"},
                                           Unusable{"a_folder", nullptr, true, ": not a regular file"},
                                           Unusable{"not_a_font", "{\"objects\": []}", false, " cannot be opened ("},
                                           Unusable{"empty", "", false, " cannot be opened ("}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace hg::sdl
