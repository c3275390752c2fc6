#include "platform/render/ProceduralBox.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace engine {

void ProceduralBox::SetSize(Vector3 size) {
    width = size.x;
    height = size.y;
    depth = size.z;
    Rebuild();
}

void ProceduralBox::Rebuild() {
    const Vector3 size(std::max(0.0f, width), std::max(0.0f, height), std::max(0.0f, depth));
    MeshPtr built = Mesh::CreateBox(size);
    built->name = "ProceduralBox";
    if (_mesh) {
        // Refill the mesh in place so renderers and colliders holding it see the change.
        _mesh->vertices = std::move(built->vertices);
        _mesh->normals = std::move(built->normals);
        _mesh->uv = std::move(built->uv);
        _mesh->indices = std::move(built->indices);
        _mesh->RecalculateBounds();
        _mesh->MarkChanged();
    } else {
        _mesh = std::move(built);
    }
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &GetGameObject().AddComponent<MeshFilter>();
    filter->sharedMesh = _mesh;
}

} // namespace engine
