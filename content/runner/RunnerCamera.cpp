/*
 * Builds the camera as a child of the runner, and a light with no parent, which the run does not
 * move.
 */
#include "content/runner/RunnerCamera.h"

#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"

namespace content::runner {

engine::GameObject& BuildCamera(engine::Transform& runner) {
    engine::GameObject& camera = engine::GameObject::Create("Main Camera", runner);
    camera.SetTag("MainCamera");
    // From 13 up and 13 behind, a 35 degree downward pitch meets the runner's own height about 5.6
    // ahead of it.
    camera.GetTransform().SetLocalPosition({1.5f, 13.0f, -13.0f});
    camera.GetTransform().SetLocalEulerAngles({35, 0, 0});
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 60;
    cam.farClipPlane = 400;
    engine::GameObject& light = engine::GameObject::Create("Directional Light");
    light.GetTransform().SetEulerAngles({50, -30, 0});
    light.AddComponent<engine::Light>();
    return camera;
}

} // namespace content::runner
