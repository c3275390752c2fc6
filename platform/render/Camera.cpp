/*
 * Picks the main camera by walking the scene tree and converts points between world, camera, clip
 * and screen space. WorldToScreenPoint chains the view and projection matrices, while
 * ScreenToWorldPoint rebuilds the view-space point from the field of view and aspect, then applies
 * the transform.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// Depth-first, parent before children in child order. An inactive object prunes its whole subtree;
// a disabled or untagged one does not, so its children are still searched.
Camera* FindCamera(GameObject& go, bool needTag) {
    if (!go.ActiveInHierarchy()) return nullptr;
    if (!needTag || go.CompareTag("MainCamera"))
        if (auto* c = go.GetComponent<Camera>(); c && c->Enabled()) return c;
    Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (Camera* c = FindCamera(t.GetChild(i).GetGameObject(), needTag)) return c;
    return nullptr;
}
} // namespace

Camera* Camera::Main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    // The tagged pass covers all roots before the untagged one starts, so a tagged camera in the
    // last root beats an untagged one in the first.
    for (bool needTag : {true, false})
        for (GameObject* root : rt->Roots())
            if (Camera* c = FindCamera(*root, needTag)) return c;
    return nullptr;
}

float Camera::Aspect() const {
    if (aspect > 0) return aspect;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps the object's own scale out of the view matrix.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Matrix4x4 Camera::ProjectionMatrix(float targetAspect) const {
    // Camera space looks down +z; the GL-style projection expects -z, so flip z first.
    const float a = aspect > 0 ? aspect : targetAspect;
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane) *
           Matrix4x4::Scale(Vector3(1, 1, -1));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(view);
    // NDC -1..1 maps to 0..size: x = 0 on an 800 pixel wide screen gives 400. The z returned is
    // view depth, not NDC depth.
    return Vector3((ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
                   (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2 - 1;
    // Half the view height at distance 1: 60 degrees gives about 0.577, so at z = 10 the top edge
    // lies 5.77 above the axis.
    const float tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Vector3 view(ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return GetTransform().TransformPoint(view);
}

} // namespace engine
