// The missile strike's look: the missile comes down onto the point, then bursts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/presentation/figures.hpp"
#include "platform/drawing/canvas.hpp"

namespace hg::game {
namespace {

// The highest point the strike draws at `age` seconds, in its own box (y up, the point at 0).
float topAt(float age) {
    Figures figures;
    registerFigures(figures);
    const Figure* strike = figures.find("missile_strike");
    EXPECT_NE(strike, nullptr);
    if (!strike) return 0.0f;
    Canvas canvas;
    Look look;
    look.age = age;
    look.time = age;
    strike->draw(canvas, {1.0f, 0.55f, 0.15f, 1.0f}, look);
    float top = -1e9f;
    for (const Vertex& v : canvas.vertices()) top = std::max(top, v.y);
    return top;
}

TEST(MissileStrike, FallsOntoItsPointBeforeTheBurst) {
    std::vector<float> tops;
    for (float age : {0.0f, 0.05f, 0.1f, 0.15f}) tops.push_back(topAt(age));
    EXPECT_GT(tops.front(), 1.5f) << "it starts well above the point";
    for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_LT(tops[i], tops[i - 1]) << "lower at each moment";
    for (float age : {0.25f, 0.5f, 0.8f}) EXPECT_LT(topAt(age), 0.75f) << "the burst stays on the point, at " << age;
}

}  // namespace
}  // namespace hg::game
