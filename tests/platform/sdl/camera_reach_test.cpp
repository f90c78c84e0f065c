// A camera the game widens at run time far past anything it shows (the loader bounds
// the scene's own) still draws a frame that ends: the ground's cells are counted in a
// type that cannot overflow, so the cap on them holds.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/object.hpp"
#include "platform/core/scene.hpp"
#include "platform/offscreen.hpp"

namespace hg::sdl {
namespace {

class CameraReach : public Offscreen, public ::testing::WithParamInterface<float> {};

TEST_P(CameraReach, AFrameOfAHugeViewEnds) {
    load(R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "camera": {"orthographicSize": 5, "background": "#406080"}},
      {"name": "Box", "sprite": {"shape": "box", "color": "#ffffff", "size": [1, 1]}}]})");
    frame();
    engine->scene().find("Main Camera")->camera->orthographicSize = GetParam();
    frame();
    frame();
    EXPECT_EQ(engine->frameCount(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Renderer, CameraReach, ::testing::Values(1e5f, 1e6f, 1e9f, 3e38f, std::numeric_limits<float>::max()));

}  // namespace
}  // namespace hg::sdl
