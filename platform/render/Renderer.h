// MeshFilter and the renderers: what a scene object draws. A renderer's enabled flag is its
// component's; materials are shared (editing one changes every renderer that lists it).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

/// The mesh a MeshRenderer draws (and a MeshCollider may use).
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr mesh) : sharedMesh(std::move(mesh)) {}
    MeshPtr sharedMesh;
};

/// Base of everything drawn with materials.
class Renderer : public Component {
public:
    /// The materials, in sub-mesh order (the first one is "the" material).
    [[nodiscard]] const std::vector<MaterialPtr>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials) { _materials = std::move(materials); }
    /// The first material, or nullptr.
    [[nodiscard]] const MaterialPtr& SharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);

    /// Shadows and light probes are out of scope; these stay for content symmetry.
    bool castShadows = true;
    /// Render sorting: higher draws later among transparent objects.
    int sortingOrder = 0;

private:
    std::vector<MaterialPtr> _materials;
};

class MeshRenderer : public Renderer {};

} // namespace engine
