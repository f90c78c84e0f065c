// What a named animation shows, as the pose it gives a figure of a given size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/drawing/animation.hpp"
#include "platform/core/parts.hpp"

namespace hg {
namespace {

// An animator whose trigger "Hit" shows `show`, set at game time 0.
AnimatorPart triggered(Show show) {
    AnimatorPart a;
    a.shows["Hit"] = {show};
    a.lastTrigger = "Hit";
    a.lastTriggerAt = {0.0, 0.0};
    return a;
}

// The widest sideways swing of a shake on a figure of `size`, sampled every 1/240 s.
float widestShake(Vec2 size) {
    const AnimatorPart a = triggered(Show::Shake);
    float widest = 0.0f;
    for (int i = 0; i <= 240; ++i) {
        Look l;
        Pose p;
        animate(a, Clock::Game, i / 240.0, size, l, p);
        widest = std::max(widest, std::abs(p.offset.x));
    }
    return widest;
}

struct ShakeCase {
    const char* name;
    Vec2 size;
    float smallerSide;
};

class ShakeReach : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(ShakeReach, FollowsTheFiguresSmallerSide) {
    const float widest = widestShake(GetParam().size);
    EXPECT_GT(widest, 0.9f * kShakeReach * GetParam().smallerSide);
    EXPECT_LE(widest, kShakeReach * GetParam().smallerSide + 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShakeReach,
                         ::testing::Values(ShakeCase{"Square", {1.0f, 1.0f}, 1.0f},
                                           ShakeCase{"LongAndLow", {7.6f, 1.0f}, 1.0f},
                                           ShakeCase{"TallAndNarrow", {0.5f, 2.0f}, 0.5f},
                                           ShakeCase{"Mirrored", {-7.6f, 1.0f}, 1.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Shake, IsOverAfterHalfASecondAndLeavesTheFigureWhereItWas) {
    const AnimatorPart a = triggered(Show::Shake);
    Look l;
    Pose p;
    animate(a, Clock::Game, 0.5, {7.6f, 1.0f}, l, p);
    EXPECT_EQ(p.offset.x, 0.0f);
    EXPECT_EQ(l.shake, 0.0f);
}

}  // namespace
}  // namespace hg
