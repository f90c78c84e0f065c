#include <gtest/gtest.h>

#include <string>

#include "game/presentation/scale_camera.hpp"
#include "support/test_game.hpp"

namespace hg::game {
namespace {

std::string cameraScene(float widthOrHeight) {
    return R"({"objects": [{"name": "Main Camera", "camera": {"orthographicSize": 5, "fieldOfView": 60},
               "behaviours": {"ScaleCamera": {"WidthOrHeight": )" + std::to_string(widthOrHeight) + R"(}}}]})";
}

struct FitCase {
    const char* name;
    Vec2 screen;
    float widthOrHeight;
    float size;  // orthographic size after the fit, from 5
    float fov;   // vertical field of view after the fit, from 60
};

// A tall phone (1080 x 2340) keeps the reference width and shows more height; 9:16
// screens keep the camera as it is; wider screens (tablets, square and landscape
// windows) keep the reference height, so the field's foot stays on the screen; the
// blend factor is clamped to [0, 1].
const FitCase kFitCases[] = {
    {"TallKeepsWidth", {1080, 2340}, 0.0f, 6.09375f, 70.26f},
    {"TallKeepsHeight", {1080, 2340}, 1.0f, 5.0f, 60.0f},
    {"TallBlend", {1080, 2340}, 0.5f, 5.546875f, 65.13f},
    {"BelowZeroActsAsZero", {1080, 2340}, -2.0f, 6.09375f, 70.26f},
    {"AboveOneActsAsOne", {1080, 2340}, 3.0f, 5.0f, 60.0f},
    {"ReferenceScreen", {720, 1280}, 0.0f, 5.0f, 60.0f},
    {"ReferenceScreenAnyBlend", {720, 1280}, 0.7f, 5.0f, 60.0f},
    {"OtherNineBySixteen", {1080, 1920}, 0.0f, 5.0f, 60.0f},
    {"WideTabletKeepsTheHeight", {1536, 2048}, 0.0f, 5.0f, 60.0f},
    {"SquareWindowKeepsTheHeight", {800, 800}, 0.0f, 5.0f, 60.0f},
    {"LandscapeWindowKeepsTheHeight", {1400, 800}, 0.0f, 5.0f, 60.0f},
    {"LandscapeWindowAnyBlend", {1400, 800}, 0.5f, 5.0f, 60.0f},
    {"JustNarrowerThanNineBySixteen", {719, 1280}, 0.0f, 5.0f * 720.0f / 719.0f, 60.07f},
};

class CameraFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFit, FitsSizeAndFieldOfViewToTheScreen) {
    const FitCase& c = GetParam();
    test::TestGame game;
    game.backend().setScreenSize(c.screen);
    game.loadText(cameraScene(c.widthOrHeight));
    game.frames(1);
    const CameraPart& cam = *game.object("Main Camera").camera;
    EXPECT_NEAR(cam.orthographicSize, c.size, 1e-5);
    EXPECT_NEAR(cam.fieldOfView, c.fov, 0.01);
    EXPECT_NEAR(game.behaviour<ScaleCamera>("Main Camera").horizontalFov, 35.98f, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The fit follows the screen: a resize or rotation shows in the next frame, always
// measured from the camera as it was at the first frame.
TEST(CameraFitResize, FollowsTheScreenFromTheFirstFrameSettings) {
    test::TestGame game;
    game.loadText(cameraScene(0.0f));
    game.frames(1);
    game.backend().setScreenSize({1080, 2340});
    game.frames(1);
    EXPECT_NEAR(game.object("Main Camera").camera->orthographicSize, 6.09375f, 1e-5);
    game.backend().setScreenSize({720, 1280});
    game.frames(1);
    EXPECT_NEAR(game.object("Main Camera").camera->orthographicSize, 5.0f, 1e-5);
}

struct FovCase {
    float fovIn;
    float aspect;
    float fovOut;
};

// Degrees in, degrees out: 60 vertical at 9:16 is 35.98 horizontal, and that
// horizontal view on a 1080 x 2340 screen needs 70.26 vertical.
const FovCase kFovCases[] = {
    {60.0f, 1280.0f / 720.0f, 35.98f},
    {35.98f, 1080.0f / 2340.0f, 70.26f},
    {90.0f, 1.0f, 90.0f},
    {90.0f, 2.0f, 53.13f},
};

TEST(CalcVerticalFov, TurnsAFieldOfViewThroughTheAspect) {
    for (const auto& c : kFovCases) {
        SCOPED_TRACE(std::to_string(c.fovIn) + " at " + std::to_string(c.aspect));
        EXPECT_NEAR(ScaleCamera::CalcVerticalFov(c.fovIn, c.aspect), c.fovOut, 0.01);
        EXPECT_NEAR(ScaleCamera::CalcVerticalFov(c.fovOut, 1.0f / c.aspect), c.fovIn, 0.01) << "not its own inverse";
    }
}

}  // namespace
}  // namespace hg::game
