/*
 * Start caches the main camera's transform and LateUpdate copies its rotation, skipping frames
 * where that reference is empty.
 */
#include "game/stack/FaceCamera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void FaceCamera::Start() {
    if (engine::Camera* camera = engine::Camera::Main()) CameraTransform = camera->GetTransform();
}

void FaceCamera::LateUpdate() {
    if (engine::Transform* camera = CameraTransform.Get()) GetTransform().SetRotation(camera->Rotation());
}
