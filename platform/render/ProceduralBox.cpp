/*
 * Hands out box meshes from one list of weak references, so equal sizes share a mesh that lives
 * while something holds it. SetSize stores the fields and calls Rebuild, which fetches the mesh
 * for them and puts it into the object's MeshFilter.
 */
#include "platform/render/ProceduralBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

struct CachedBox {
    Vector3 size;
    std::weak_ptr<Mesh> mesh;
};

// Weak, so a size no box uses any more is freed with its last holder. A handful of sizes
// exist at once: a scan beats hashing floats.
std::vector<CachedBox>& Cache() {
    static std::vector<CachedBox> cache;
    return cache;
}

} // namespace

MeshPtr ProceduralBox::SharedMesh(Vector3 size) {
    // Clamped before the lookup, so (-1, 2, 3) and (0, 2, 3) find the same entry. With 0.0f as
    // first argument, std::max also turns NaN into 0.
    size = Vector3(std::max(0.0f, size.x), std::max(0.0f, size.y), std::max(0.0f, size.z));
    auto& cache = Cache();
    CachedBox* free = nullptr;
    for (CachedBox& entry : cache) {
        if (entry.size == size) {
            if (MeshPtr alive = entry.mesh.lock()) return alive;
            free = &entry;
            break;
        }
        // Remembers the first dead entry for reuse but scans on, as a live match may follow. The
        // list grows only when no entry is dead.
        if (!free && entry.mesh.expired()) free = &entry;
    }
    MeshPtr built = Mesh::CreateBox(size);
    built->name = "ProceduralBox";
    if (!free) free = &cache.emplace_back();
    *free = {size, built};
    return built;
}

std::size_t ProceduralBox::SharedMeshCount() {
    const auto& cache = Cache();
    return static_cast<std::size_t>(
        std::count_if(cache.begin(), cache.end(), [](const CachedBox& e) { return !e.mesh.expired(); }));
}

void ProceduralBox::SetSize(Vector3 size) {
    width = size.x;
    height = size.y;
    depth = size.z;
    Rebuild();
}

void ProceduralBox::Rebuild() {
    _mesh = SharedMesh(Size());
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &GetGameObject().AddComponent<MeshFilter>();
    filter->sharedMesh = _mesh;
}

} // namespace engine
