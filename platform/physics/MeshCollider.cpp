/*
 * Describes a mesh, its version and the convex choice as a collider shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/MeshFilter.h"

namespace engine {

// There is no equality check, so setting the same mesh again after editing it still reports a
// change.
void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::Awake() {
    // A mesh that is already set takes precedence over the filter's.
    if (_mesh) return;
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) _mesh = filter->sharedMesh;
}

ColliderShapeDesc MeshCollider::DescribeShape() const {
    ColliderShapeDesc d;
    d.kind = ColliderShapeDesc::Kind::Mesh;
    d.mesh = _mesh.get();
    d.meshVersion = _mesh ? _mesh->Version() : 0;
    d.convex = _convex;
    return d;
}

} // namespace engine
