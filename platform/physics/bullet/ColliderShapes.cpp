/*
 * Turns a collider's shape description and scale into a Bullet shape. BuildShape first records its
 * inputs in the result, then chooses the Bullet class by kind, with the scale worked into the
 * sizes or points instead of set on the shape. Boxes, spheres and capsules use absolute scale;
 * meshes keep the sign, so a negative scale mirrors them. A false return means the call made no
 * shape.
 */
#include "platform/physics/bullet/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Mesh.h"

namespace engine::detail {
namespace {
// A hull's margin lies outside its points: keep it thin so rays and contacts meet the mesh.
constexpr float kHullMargin = 0.005f;
// Bullet's box margin lies inside the box, and must stay below the smallest half extent.
constexpr float kBoxMargin = 0.04f;
} // namespace

// A smallest half extent of 0.05 gives a margin of 0.0125; from 0.16 up the margin stays at 0.04.
// Bullet adjusts the inner box, so the outer size does not change.
void SetBoxMargin(btBoxShape& box, Vector3 halfExtents) {
    box.setMargin(std::min(kBoxMargin, 0.25f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
}

bool BuildShape(BuiltShape& out, const ColliderShapeDesc& desc, Vector3 scale, bool hull,
                const std::string& owner) {
    using Kind = ColliderShapeDesc::Kind;
    out.desc = desc;
    out.scale = scale;
    out.hull = hull;
    // Set before the switch, so an attempt that fails is also recorded, with the inputs it was
    // tried with.
    out.built = true;
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    switch (desc.kind) {
    case Kind::None:
        return false;
    case Kind::Box: {
        const Vector3 half =
            Vector3::Scale(Vector3{std::abs(desc.size.x), std::abs(desc.size.y), std::abs(desc.size.z)}, s) *
            0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        SetBoxMargin(*box, half);
        out.shape = std::move(box);
        return true;
    }
    case Kind::Sphere:
        // Radius 0.5 under scale (1, 3, 2) gives 1.5.
        out.shape = std::make_unique<btSphereShape>(std::abs(desc.radius) * std::max({s.x, s.y, s.z}));
        return true;
    case Kind::Capsule: {
        // Clamping keeps s[axis] in range: a direction of 5 is taken as 2, the z axis.
        const int axis = std::clamp(desc.direction, 0, 2);
        const float radial = axis == 0   ? std::max(s.y, s.z)
                             : axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
        const float radius = std::abs(desc.radius) * radial;
        const float height = std::abs(desc.height) * s[axis];
        // Bullet takes the height between the cap centres, not the total. Height 2 and radius 0.5
        // along y under scale (1, 2, 1) give 4 - 1 = 3; a height below the diameter gives 0, a
        // plain sphere.
        const float cylinder = std::max(0.0f, height - 2 * radius);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return true;
    }
    case Kind::Mesh: {
        const Mesh* mesh = desc.mesh;
        const std::string where = "MeshCollider on " + owner;
        if (!mesh || mesh->vertices.empty()) {
            Debug::LogError(where + ": no mesh or an empty mesh");
            return false;
        }
        if (hull) {
            auto shape = std::make_unique<btConvexHullShape>();
            for (const Vector3& v : mesh->vertices)
                shape->addPoint(ToBt(Vector3::Scale(v, scale)), false);
            // The points were added without updating the bounds, so they are computed once here
            // instead of for every vertex.
            shape->recalcLocalAabb();
            shape->setMargin(kHullMargin);
            out.shape = std::move(shape);
            return true;
        }
        // 32-bit indices, so a mesh may have more than 65535 vertices; each vertex is stored as
        // three components.
        auto triangles = std::make_unique<btTriangleMesh>(true, false);
        // Rounds down, so 7 indices give 2 triangles and the leftover one is never read.
        const std::size_t count = mesh->indices.size() / 3;
        std::size_t bad = 0;
        triangles->preallocateIndices(static_cast<int>(count * 3));
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t i0 = mesh->indices[3 * t], i1 = mesh->indices[3 * t + 1],
                                i2 = mesh->indices[3 * t + 2];
            // Checked before the vertices are read; one bad index drops its triangle and the rest
            // are kept.
            if (i0 >= mesh->vertices.size() || i1 >= mesh->vertices.size() || i2 >= mesh->vertices.size()) {
                ++bad;
                continue;
            }
            triangles->addTriangle(ToBt(Vector3::Scale(mesh->vertices[i0], scale)),
                                   ToBt(Vector3::Scale(mesh->vertices[i1], scale)),
                                   ToBt(Vector3::Scale(mesh->vertices[i2], scale)), false);
        }
        if (bad > 0)
            Debug::LogError(where + ": mesh \"" + mesh->name + "\" has " + std::to_string(bad) +
                            " triangles with indices out of range; they are skipped");
        if (mesh->indices.size() % 3 != 0)
            Debug::LogError(where + ": mesh \"" + mesh->name +
                            "\" has an index count that is not a multiple of 3");
        // Also catches a mesh whose triangles were all skipped, before a tree is built over
        // nothing.
        if (triangles->getNumTriangles() == 0) {
            Debug::LogError(where + ": mesh \"" + mesh->name + "\" has no triangles");
            return false;
        }
        // The Bullet shape points at the triangle mesh without owning it, so out.triangles must
        // live as long as out.shape. Replacing the shape first also lets an earlier one go before
        // the triangles it uses.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        out.triangles = std::move(triangles);
        return true;
    }
    }
    return false;
}

} // namespace engine::detail
