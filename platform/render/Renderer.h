// The renderers: what a scene object draws (the mesh comes from a MeshFilter). A renderer's enabled flag is
// its component's; materials are shared (editing one changes every renderer that lists it). Enabled renderers
// on active objects are listed by the render system, which asks each one to Submit what it draws for every
// camera that sees its layer.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"
#include "platform/core/MeshFilter.h"
#include "platform/core/ObjectMemory.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/RenderListed.h"

namespace engine {

class RenderQueue;

/// Base of everything drawn with materials.
class Renderer : public RenderListed<Renderer> {
public:
    /// In the object memory, so a renderer made again after one was destroyed allocates nothing.
    using MaterialList = std::vector<MaterialPtr, ObjectAllocator<MaterialPtr>>;
    /// The materials, in sub-mesh order (the first one is "the" material).
    [[nodiscard]] const MaterialList& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(const std::vector<MaterialPtr>& materials) {
        _materials.assign(materials.begin(), materials.end());
    }
    /// The first material, or nullptr.
    [[nodiscard]] const MaterialPtr& SharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own copy of its first material, made from the shared one on first use
    /// (editing it changes this renderer only); nullptr when it has no material.
    [[nodiscard]] const MaterialPtr& GetMaterial();

    /// Shadows and light probes are out of scope; these stay for content symmetry.
    bool castShadows = true;
    /// Render sorting: higher draws later among transparent objects.
    int sortingOrder = 0;

    /// Adds what this renderer draws to one camera pass (the render system calls it; derived
    /// renderers override it).
    virtual void Submit(RenderQueue& queue);

private:
    MaterialList _materials;
    MaterialPtr _instance; // the copy GetMaterial made, while it is still the first material
};

extern template class RenderListed<Renderer>;

/// Draws the mesh of the MeshFilter on its object, once with each material (one sub-mesh).
class MeshRenderer : public Renderer {
public:
    void Submit(RenderQueue& queue) override;

private:
    Ref<MeshFilter> _filter; // cached lookup
};

} // namespace engine
