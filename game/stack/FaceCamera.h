// FaceCamera: a billboard. After every update it gives its object the main camera's world
// rotation, so labels and sprites carrying it always face the viewer. The camera is looked
// up once, when it first becomes active; without one it does nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class FaceCamera : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> CameraTransform; // weak: the camera may go first
};
