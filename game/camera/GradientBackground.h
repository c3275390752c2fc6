// GradientBackground: keeps a backdrop (a quad with a gradient material) fitted to the main
// camera's view, halfway to its far clip plane, whatever the field of view does.
//
// Notes:
//  - The backdrop hangs itself under the main camera the first frame one exists, keeping its
//    world placement; from then on only its local placement and scale are written, so it must
//    already face the camera (build it under the camera, or turned as the camera is).
//  - The fit runs after the frame's tweens (LateUpdate), so a field-of-view glide is matched in
//    the same frame it is drawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Gulfway {

class GradientBackground : public engine::Component {
public:
    /// Finds the main camera and makes it the backdrop's parent (world placement kept).
    void SetupCamera();

    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    bool _reportedMissing = false; // one warning per stretch without a camera
};

} // namespace Gulfway
