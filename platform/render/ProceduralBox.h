// ProceduralBox: a box shape built from its size settings (width along x, height along y,
// depth along z, centred on the object) into the object's MeshFilter, which it adds when
// missing. Game code reads `height` (a wall block's height); after changing the fields call
// Rebuild, or use SetSize which does both.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"
#include "platform/core/Vector3.h"

namespace engine {

class ProceduralBox : public Component {
public:
    float width = 1.0f;  ///< along x, world units before scale
    float height = 1.0f; ///< along y
    float depth = 1.0f;  ///< along z

    [[nodiscard]] Vector3 Size() const { return {width, height, depth}; }
    /// Sets the three sizes and rebuilds the mesh.
    void SetSize(Vector3 size);
    /// Builds the mesh for the current sizes into the MeshFilter (negative sizes count as 0).
    void Rebuild();
    /// The mesh this shape owns (null before the first build).
    [[nodiscard]] const MeshPtr& GetMesh() const { return _mesh; }

    void Awake() override { Rebuild(); }

private:
    MeshPtr _mesh;
};

} // namespace engine
