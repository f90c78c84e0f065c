#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/input/device_motion.hpp"

namespace hg::test {
namespace {

constexpr float g = 9.80665f;
const float kHalf = 0.5f;
const float kCos30 = std::sqrt(3.0f) / 2.0f;

// One pose of the phone, as each convention reports it, and the tilt the game must read.
struct Pose {
    const char* name;
    Vec3 push;  // what Android's browsers report: the reading that holds the phone up
    int screenAngle;
    Vec3 tilt;
};

const Pose kPoses[] = {
    {"face_up", {0, 0, g}, 0, {0, 0, -1}},
    {"upright_portrait", {0, g, 0}, 0, {0, -1, 0}},
    {"right_edge_down_30", {-g * kHalf, 0, g * kCos30}, 0, {kHalf, 0, -kCos30}},
    {"top_towards_player_30", {0, g * kHalf, g * kCos30}, 0, {0, -kHalf, -kCos30}},
    // The page turned with the phone: the tilt follows the screen, not the device.
    {"landscape_top_left", {g, 0, 0}, 90, {0, -1, 0}},
    {"landscape_top_right", {-g, 0, 0}, 270, {0, -1, 0}},
    {"landscape_top_right_as_ios_says", {-g, 0, 0}, -90, {0, -1, 0}},
    {"upside_down", {0, -g, 0}, 180, {0, -1, 0}},
    {"landscape_right_edge_down", {g * kHalf, g * kHalf, 0}, 90, {kHalf, -kHalf, 0}},
};

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class DeviceTilt : public ::testing::TestWithParam<Pose> {};

TEST_P(DeviceTilt, AndroidsPushReadsAsGravitysPull) {
    const Pose& p = GetParam();
    const std::optional<Vec3> tilt = tiltFromMotion(p.push, MotionConvention::Push, p.screenAngle);
    ASSERT_TRUE(tilt);
    expectNear(*tilt, p.tilt);
}

// iOS reports every axis the other way for the same pose; the game reads the same tilt.
TEST_P(DeviceTilt, IosPullReadsTheSameAsAndroidForTheSamePose) {
    const Pose& p = GetParam();
    const std::optional<Vec3> tilt = tiltFromMotion(p.push * -1.0f, MotionConvention::Pull, p.screenAngle);
    ASSERT_TRUE(tilt);
    expectNear(*tilt, p.tilt);
}

INSTANTIATE_TEST_SUITE_P(Poses, DeviceTilt, ::testing::ValuesIn(kPoses),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DeviceTiltReading, AMissingComponentIsNoReading) {
    const float missing = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(tiltFromMotion({missing, 0, g}, MotionConvention::Push, 0));
    EXPECT_FALSE(tiltFromMotion({0, 0, std::numeric_limits<float>::infinity()}, MotionConvention::Pull, 0));
}

}  // namespace
}  // namespace hg::test
