// ColliderShapes: Bullet shapes built from our collider descriptions (private to
// platform/physics).
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"

namespace engine::detail {

[[nodiscard]] inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
[[nodiscard]] inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
[[nodiscard]] inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
[[nodiscard]] inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// A built Bullet shape and what it was built from. Colliders of the same shape share one.
struct BuiltShape {
    std::shared_ptr<btCollisionShape> shape;
    std::shared_ptr<btTriangleMesh> triangles; // a triangle-mesh shape points into this
    ColliderShapeDesc desc;
    Vector3 scale{1, 1, 1};
    bool hull = false;
    bool built = false; // tried (a failed build is not retried until the shape changes)
};

/// Builds the shape for `desc` at `scale` (signed; meshes mirror with it). Meshes become
/// triangle meshes, or convex hulls when `hull` is set. Returns false, having logged what was
/// wrong with `owner`'s mesh, when there is nothing to build; `out` then holds no shape.
[[nodiscard]] bool BuildShape(BuiltShape& out, const ColliderShapeDesc& desc, Vector3 scale, bool hull,
                              const std::string& owner);

/// A margin the box can hold (Bullet's box margin lies inside its extents).
void SetBoxMargin(btBoxShape& box, Vector3 halfExtents);

} // namespace engine::detail
