// Mesh: triangles in model space (positions, normals, texture coordinates, indices), shared by
// the renderers and mesh colliders that use it. Factories build the engine's primitives, each
// centred on the origin: box (1 x 1 x 1 by default), sphere (radius 0.5), capsule (radius 0.5,
// height 2, along y), cylinder (radius 0.5, height 2), quad (1 x 1 in the xy plane, facing -z)
// and plane (10 x 10 in the xz plane, facing +y).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Bounds.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

class Mesh final : public Asset {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices; ///< three per triangle, clockwise seen from the front

    /// Bounds of the vertices (call after changing them).
    void RecalculateBounds();
    /// Smooth normals from the triangles.
    void RecalculateNormals();
    [[nodiscard]] const Bounds& GetBounds() const { return _bounds; }
    /// Call after editing the arrays so renderers and colliders refresh their copies.
    void MarkChanged() { ++_version; }
    [[nodiscard]] std::uint32_t Version() const { return _version; }

    [[nodiscard]] static std::shared_ptr<Mesh> CreateBox(Vector3 size = Vector3::One());
    [[nodiscard]] static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24,
                                                            int rings = 16);
    [[nodiscard]] static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.0f,
                                                             int segments = 24);
    [[nodiscard]] static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.0f,
                                                              int segments = 24);
    [[nodiscard]] static std::shared_ptr<Mesh> CreateQuad(Vector2 size = Vector2::One());
    [[nodiscard]] static std::shared_ptr<Mesh> CreatePlane(Vector2 size = Vector2(10, 10));

private:
    Bounds _bounds;
    std::uint32_t _version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
