// MeshFilter: the mesh of a scene object, read by the renderers that draw it and by a mesh
// collider that takes its shape. It sits in core so physics needs nothing of the renderer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"

namespace engine {

/// The mesh a MeshRenderer draws (and a MeshCollider may use); shared, never copied.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh)
        : sharedMesh(std::move(mesh)) {}
    MeshPtr sharedMesh;
};

} // namespace engine
