/*
 * Refits the backdrop every frame from the camera's current field of view, aspect and far plane,
 * looking the camera up again whenever the stored reference is empty.
 */
#include "game/camera/GradientBackground.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace Gulfway {

void GradientBackground::SetupCamera() {
    _camera = engine::Camera::Main();
    if (engine::Camera* camera = _camera.Get()) GetTransform().SetParent(&camera->GetTransform(), true);
}

void GradientBackground::LateUpdate() {
    if (!_camera) SetupCamera();
    engine::Camera* camera = _camera.Get();
    if (!camera) {
        if (!_reportedMissing)
            engine::Debug::LogWarning("GradientBackground on '" + GetGameObject().Name() +
                                      "': no main camera to fit the backdrop to yet");
        _reportedMissing = true;
        return;
    }
    _reportedMissing = false;
    const float distance = camera->farClipPlane * 0.5f;
    // Full view height at that distance, from half the angle in radians: a field of view of 60 and
    // a far plane of 1000 give distance 500 and height about 577.
    const float height = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::PI / 180.0f);
    engine::Transform& t = GetTransform();
    t.SetLocalScale({height * camera->Aspect(), height, 1});
    t.SetLocalPosition({0, 0, distance});
}

} // namespace Gulfway
