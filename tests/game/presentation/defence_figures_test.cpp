// The home's drawing as it falls, read from the triangles it leaves on a canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/presentation/figures.hpp"

namespace hg::game {
namespace {

struct Drawn {
    float opaqueTop = -1e9f;  // the highest solid point: roofs while it stands
    int hazy = 0;             // corners of half-clear shapes (smoke, dust) low on the row
};

// The home's figure on the game's 7.6 x 1 box, `broken` seconds after it broke (< 0: standing).
Drawn drawHome(float broken) {
    Figures figures;
    registerFigures(figures);
    const Figure* home = figures.find("home");
    EXPECT_NE(home, nullptr);
    Canvas c;
    c.setTransform(Affine::scale({760.0f, 100.0f}));  // on screen as in the game, 100 px a unit
    Look l;
    l.aspect = 7.6f;
    l.seed = 0.3f;
    l.broken = broken;
    if (home) home->draw(c, {0.54f, 0.42f, 0.29f, 1.0f}, l);
    Drawn d;
    for (const Vertex& v : c.vertices()) {
        const float y = v.y / 100.0f;
        if (v.a == 255) d.opaqueTop = std::max(d.opaqueTop, y);
        if (v.a > 20 && v.a < 200 && y < 0.0f) ++d.hazy;
    }
    return d;
}

TEST(HomeFigure, BrokenItSlumpsLowerAndLowerWithinItsFall) {
    const float standing = drawHome(-1.0f).opaqueTop;
    float last = standing;
    for (const float t : {0.2f, 0.45f, 0.7f}) {
        const float top = drawHome(t).opaqueTop;
        EXPECT_LT(top, last) << t << " s into the fall";
        last = top;
    }
    EXPECT_LT(last, standing - 0.5f) << "the row ends as a heap, not a slightly lower row";
    EXPECT_FLOAT_EQ(drawHome(1.5f).opaqueTop, last) << "and stays down";
}

TEST(HomeFigure, TheFallRaisesDustThatSettlesOnTheHeap) {
    // The heap is down after 0.7 s; what still changes after it is the dust.
    const int settled = drawHome(2.0f).hazy;
    EXPECT_GT(drawHome(0.8f).hazy, settled + 50);
    EXPECT_EQ(drawHome(3.0f).hazy, settled);
}

}  // namespace
}  // namespace hg::game
