#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderQueue.h"

namespace engine {

const MaterialPtr& Renderer::SharedMaterial() const {
    static const MaterialPtr none;
    return _materials.empty() ? none : _materials.front();
}

const MaterialPtr& Renderer::GetMaterial() {
    if (_materials.empty() || !_materials.front()) return SharedMaterial();
    if (_instance && _materials.front() == _instance) return _instance;
    // The copy lives in the object memory, so tinting pooled or newly made objects draws on
    // the memory of the copies of objects destroyed before.
    _instance = std::allocate_shared<Material>(ObjectAllocator<Material>{}, *_materials.front());
    _materials.front() = _instance;
    return _instance;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
}

void Renderer::Submit(RenderQueue& /*queue*/) {}

void MeshRenderer::Submit(RenderQueue& queue) {
    MeshFilter* filter = _filter.Get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        _filter = filter;
    }
    if (!filter || !filter->sharedMesh) return;
    const MeshPtr& mesh = filter->sharedMesh;
    const Matrix4x4& model = GetTransform().LocalToWorldMatrix();
    const Bounds& bounds = mesh->GetBounds();
    // Custom meshes whose bounds were never computed are drawn unculled.
    if (bounds.extents != Vector3::Zero() || mesh->vertices.size() < 2) {
        const Vector3 scale = model.GetLossyScale();
        const float maxScale = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (!queue.IsVisible(model.MultiplyPoint3x4(bounds.center), bounds.extents.Magnitude() * maxScale))
            return;
    }
    for (const MaterialPtr& material : SharedMaterials())
        if (material) queue.AddMesh(mesh, material, model);
}

} // namespace engine
