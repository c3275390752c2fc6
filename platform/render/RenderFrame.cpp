/*
 * Empties the geometry lists for refilling and appends overlay triangles, extending the last draw
 * while the texture stays the same.
 */
#include "platform/render/RenderFrame.h"

namespace engine {

// Clearing a vector keeps its capacity for the next fill. The matrices, light and fog are left as
// they were.
void CameraPass::Clear() {
    instances.clear();
    batches.clear();
    opaque.clear();
    vertices.clear();
    indices.clear();
    geometry.clear();
    transparent.clear();
}

void OverlayList::Clear() {
    vertices.clear();
    indices.clear();
    draws.clear();
}

void OverlayList::AddTriangles(const TexturePtr& texture, const DynamicVertex* verts, std::size_t vertexCount,
                               const std::uint32_t* idx, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertexCount);
    // Only the last draw is compared, which keeps the drawing order: textures A, B, A make three
    // draws.
    if (draws.empty() || draws.back().texture != texture)
        draws.push_back({texture, static_cast<std::uint32_t>(indices.size()), 0});
    // The caller counts from its own first vertex: with 8 vertices stored before, its index 2
    // becomes 10.
    for (std::size_t i = 0; i < indexCount; ++i)
        indices.push_back(base + idx[i]);
    draws.back().indexCount += static_cast<std::uint32_t>(indexCount);
}

void OverlayList::AddQuad(const TexturePtr& texture, const DynamicVertex (&corners)[4]) {
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, corners, 4, kQuad, 6);
}

} // namespace engine
