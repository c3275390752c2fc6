// Camera: a perspective view of the scene. The main camera is the first enabled camera tagged
// "MainCamera" (else the first enabled camera). Every enabled camera on an active object
// draws, in ascending depth; each sees the layers of its culling mask.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderListed.h"

namespace engine {

class Camera : public RenderListed<Camera> {
public:
    float fieldOfView = 60.0f; ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Width / height of the target; 0 = follow the screen.
    float aspect = 0.0f;
    int depth = 0; ///< cameras draw in ascending depth
    /// What the camera clears before drawing.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Layers drawn (bit n = layer n).
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    /// The main camera of the current runtime, or nullptr.
    [[nodiscard]] static Camera* Main();

    [[nodiscard]] float Aspect() const;
    /// World to camera space (camera looks down +z in the left-handed world).
    [[nodiscard]] Matrix4x4 WorldToCameraMatrix() const;
    /// OpenGL-style clip from camera space.
    [[nodiscard]] Matrix4x4 ProjectionMatrix() const;
    /// As ProjectionMatrix, for a target of the given aspect (when `aspect` is 0).
    [[nodiscard]] Matrix4x4 ProjectionMatrix(float targetAspect) const;
    /// World point to screen pixels (x, y from the bottom left, z = distance in front).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixel (with z = distance) back to the world.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

extern template class RenderListed<Camera>;

} // namespace engine
