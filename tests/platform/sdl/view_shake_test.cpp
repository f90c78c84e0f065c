// The camera's shake moves the whole view: the field's figures and the UI hung in
// the world over them (a boss's bar) move together, while the UI anchored to the
// screen holds still.
#include <cmath>
#include <functional>

#include "platform/offscreen.hpp"
#include "platform/core/scene.hpp"

namespace hg::sdl {
namespace {

// A red walker with a green bar hung over it, and a blue strip on the screen.
const char* const kField = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"},
   "animator": {"shows": {"ShakeCamera": "shake"}}},
  {"name": "Walker", "position": [0, 1, 0], "sprite": {"shape": "box", "color": "#ff0000", "size": [1, 1]}},
  {"name": "Bar", "position": [0, 1, 0], "ui": {"world": true, "position": [0, -40], "size": [40, 8], "color": "#00ff00"}},
  {"name": "Strip", "ui": {"anchor": [0.5, 1], "position": [0, -30], "size": [100, 10], "color": "#0000ff"}}
]})";

struct Spot {
    double x = 0.0, y = 0.0;
    int n = 0;
};

Spot centreOf(const std::vector<std::uint8_t>& px, int w, const std::function<bool(int, int, int)>& is) {
    Spot s;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (!is(px[i], px[i + 1], px[i + 2])) continue;
        const int p = static_cast<int>(i / 4);
        s.x += p % w;
        s.y += p / w;
        ++s.n;
    }
    if (s.n > 0) {
        s.x /= s.n;
        s.y /= s.n;
    }
    return s;
}

TEST_F(Offscreen, TheShakeMovesTheWorldsUiWithTheFieldAndLeavesTheScreensStill) {
    load(kField);
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    const auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
    const auto blue = [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; };
    frame();
    const std::vector<std::uint8_t> still = pixels();
    const Spot walker0 = centreOf(still, kW, red), bar0 = centreOf(still, kW, green), strip0 = centreOf(still, kW, blue);
    ASSERT_GT(walker0.n, 0);
    ASSERT_GT(bar0.n, 0);
    ASSERT_GT(strip0.n, 0);
    ASSERT_LT(bar0.y, walker0.y) << "the bar hangs over the walker";

    engine->scene().find("Main Camera")->playAnimation("ShakeCamera");
    double widest = 0.0;
    for (int f = 0; f < 30; ++f) {
        frame();
        const std::vector<std::uint8_t> now = pixels();
        const Spot walker = centreOf(now, kW, red), bar = centreOf(now, kW, green), strip = centreOf(now, kW, blue);
        const double dx = walker.x - walker0.x, dy = walker.y - walker0.y;
        widest = std::max(widest, std::hypot(dx, dy));
        // Pixel edges round each on their own: within a pixel of each other.
        EXPECT_NEAR(bar.x - bar0.x, dx, 1.0) << "frame " << f;
        EXPECT_NEAR(bar.y - bar0.y, dy, 1.0) << "frame " << f;
        EXPECT_NEAR(strip.x, strip0.x, 0.01) << "frame " << f;
        EXPECT_NEAR(strip.y, strip0.y, 0.01) << "frame " << f;
    }
    EXPECT_GT(widest, 2.0) << "the view did shake";
}

}  // namespace
}  // namespace hg::sdl
