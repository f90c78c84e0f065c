#pragma once
// Fits the camera to the screen's aspect every frame so the play field keeps the
// reference screen's width (WidthOrHeight 0), the camera's own height (1) or a blend;
// it never shows less than the reference height.
#include "platform/core/behaviour.hpp"
#include "platform/base/math.hpp"
#include "platform/core/parts.hpp"
#include "platform/core/registry.hpp"

namespace hg::game {

class ScaleCamera : public Behaviour {
    HG_BEHAVIOUR(ScaleCamera);
    Vec2 DefaultResolution{720.0f, 1280.0f};  // reference screen, pixels, width x height
    float WidthOrHeight = 0.0f;               // blend, clamped to [0, 1]
    CameraPart* componentCamera = nullptr;    // the camera of this object, taken at the first frame
    float initialSize = 0.0f;                 // orthographic size at the first frame
    float targetAspect = 0.0f;                // reference width / height
    float initialFov = 0.0f;                  // vertical field of view at the first frame, degrees
    float horizontalFov = 120.0f;             // horizontal field of view at the reference aspect, degrees

    void onFirstFrame() override;
    void onFrame(float dt) override;

    // A horizontal field of view turned into the vertical one for a width / height
    // aspect (or the other way round with the inverse aspect); degrees in and out.
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    static void describe(Describe<Self>& d) {
        d.FIELD(DefaultResolution)
            .FIELD(WidthOrHeight)
            .FIELD(initialSize)
            .FIELD(targetAspect)
            .FIELD(initialFov)
            .FIELD(horizontalFov);
    }
};

}  // namespace hg::game
