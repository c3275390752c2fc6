/*
 * Signs register themselves on waking, and after each frame's updates the registry picks one to
 * show and sizes it by its distance to the camera. The list holds weak references, so destroyed
 * signs are skipped until the next Add removes them.
 */
#include "content/course/CourseSigns.h"

#include <algorithm>

#include "content/course/CourseBuilder.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace content::course {

void CourseSign::Awake() {
    // Kept because LateUpdate scales from this value; scaling the current size would compound
    // frame after frame.
    baseScale = GetTransform().LocalScale();
    if (CourseSigns* signs = CourseSigns::Instance()) signs->Add(*this);
}

void CourseSigns::Awake() {
    _instance = *this;
}

void CourseSigns::Add(CourseSign& sign) {
    // A new level's signs come as the last level's go: their places are reused.
    std::erase_if(_signs, [](const engine::Ref<CourseSign>& s) { return !s; });
    _signs.emplace_back(sign);
}

void CourseSigns::LateUpdate() {
    const CourseBuilder* builder = CourseBuilder::Instance();
    const Gulfway::MovementCharacterController* movement = builder ? builder->Movement() : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!movement || !camera) return;
    const float z = movement->GetTransform().Position().z;
    const engine::Vector3 eye = camera->GetTransform().Position();
    CourseSign* nearest = nullptr;
    float nearestZ = 0;
    for (const engine::Ref<CourseSign>& ref : _signs) {
        CourseSign* sign = ref.Get();
        if (!sign) continue;
        const float at = sign->GetTransform().Position().z;
        // With the character at z = 10, signs strictly between 9.5 and 34 qualify, and the lowest
        // z wins. The half unit keeps a sign up just after it is passed.
        if (at > z - 0.5f && at < z + SignRange && (!nearest || at < nearestZ)) {
            nearest = sign;
            nearestZ = at;
        }
    }
    for (const engine::Ref<CourseSign>& ref : _signs) {
        CourseSign* sign = ref.Get();
        if (!sign) continue;
        engine::GameObject& go = sign->GetGameObject();
        if (go.ActiveSelf() != (sign == nearest)) go.SetActive(sign == nearest);
    }
    if (!nearest) return;
    const float distance = engine::Vector3::Distance(eye, nearest->GetTransform().Position());
    // At distance 5 the factor is 0.5, at 1 it stops at 0.2, and from 10 on it is 1.
    nearest->GetTransform().SetLocalScale(nearest->baseScale *
                                          std::clamp(distance / SignFullSizeAt, 0.2f, 1.0f));
}

} // namespace content::course
