#include "game/presentation/scale_camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/core/object.hpp"

namespace hg::game {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float ScaleCamera::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    const float hFovInRads = hFovInDeg * kDegToRad;
    const float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads * 0.5f) / aspectRatio);
    return vFovInRads * kRadToDeg;
}

void ScaleCamera::onFirstFrame() {
    if (!object().camera) return;
    componentCamera = &*object().camera;
    initialSize = componentCamera->orthographicSize;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    initialFov = componentCamera->fieldOfView;
    horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
    // Fit at once too: behaviours that place things from the camera at their own
    // first frame (the spawn lanes) should already see the fitted view.
    onFrame(0.0f);
}

// The camera carries both projections' settings; both are kept fitted, so whichever
// one the renderer draws with shows the same play field. A screen wider than the
// reference still shows the field's whole height (the home and the gun sit at its
// foot): the field stands centred with margins beside it.
void ScaleCamera::onFrame(float) {
    if (!componentCamera) return;
    const float aspect = engine().aspect();
    const float t = std::clamp(WidthOrHeight, 0.0f, 1.0f);
    const float keepWidthSize = std::max(initialSize * targetAspect / aspect, initialSize);
    const float keepWidthFov = std::max(CalcVerticalFov(horizontalFov, aspect), initialFov);
    componentCamera->orthographicSize = lerp(keepWidthSize, initialSize, t);
    componentCamera->fieldOfView = lerp(keepWidthFov, initialFov, t);
}

}  // namespace hg::game
