// MeshCollider: a collider made from an engine::Mesh.
//
// Static and kinematic mesh colliders use the triangles themselves (rays and contacts see the
// surface, both faces). Convex ones, triggers and those on a moving (non-kinematic) body use
// the convex hull of the vertices. Without a mesh set, the MeshFilter of the same object gives
// it when the collider is enabled. After editing the mesh's arrays call MarkChanged on the mesh
// and SetSharedMesh again.
#pragma once

#include "platform/core/Mesh.h"
#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(MeshPtr mesh)
        : _mesh(std::move(mesh)) {}

    /// The mesh (shared with renderers); nullptr when none is set.
    [[nodiscard]] const MeshPtr& SharedMesh() const { return _mesh; }
    void SetSharedMesh(MeshPtr mesh);
    [[nodiscard]] bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    [[nodiscard]] ColliderShapeDesc DescribeShape() const override;
    /// Takes the MeshFilter's mesh when none is set.
    void Awake() override;

private:
    MeshPtr _mesh;
    bool _convex = false;
};

} // namespace engine
