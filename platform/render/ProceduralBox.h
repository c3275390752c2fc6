// ProceduralBox: a box shape built from its size settings (width along x, height along y,
// depth along z, centred on the object) into the object's MeshFilter, which it adds when
// missing. Game code reads `height` (a wall block's height); after changing the fields call
// Rebuild, or use SetSize which does both.
//
// Boxes of the same size share one mesh (a pooled wall made at a level start builds nothing),
// so the mesh must not be edited: a new size takes the mesh of that size and hands it to the
// MeshFilter. Other holders (a MeshCollider) are given the new mesh again, as for any mesh.
#pragma once

#include <cstddef>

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
    /// Puts the mesh for the current sizes into the MeshFilter (negative sizes count as 0).
    void Rebuild();
    /// The mesh this shape shows (null before the first build); shared with every box of its size.
    [[nodiscard]] const MeshPtr& GetMesh() const { return _mesh; }

    /// The one box mesh of `size` (each part at least 0) while anything holds it; built when none does.
    [[nodiscard]] static MeshPtr SharedMesh(Vector3 size);
    /// Sizes whose shared mesh is alive (for tests).
    [[nodiscard]] static std::size_t SharedMeshCount();

    void Awake() override { Rebuild(); }

private:
    MeshPtr _mesh;
};

} // namespace engine
