/*
 * Builds primitive meshes and recomputes bounds and normals from the arrays. The factories append
 * geometry through local helpers for quads, surfaces of revolution and discs, which can be
 * combined on one mesh because each offsets its indices by the vertex count it finds. The helpers
 * add a position, a normal and a texture coordinate per vertex, so the three arrays stay parallel.
 * Each factory ends with RecalculateBounds, since appending leaves the bounds untouched.
 */
#include "platform/core/Mesh.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {
namespace {

// Adds a quad whose corners a, b, c, d run clockwise seen from the side `normal` points to.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Taken before the corners are pushed: a second quad on the same mesh gets base 4 and indices
    // 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vector3 v : {a, b, c, d}) {
        m.vertices.push_back(v);
        m.normals.push_back(normal);
    }
    m.uv.push_back({0, 0});
    m.uv.push_back({0, 1});
    m.uv.push_back({1, 1});
    m.uv.push_back({1, 0});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// A ring-and-segment surface of revolution around y from a profile of (radius, y) points,
// listed bottom to top.
void AddLathe(Mesh& m, const std::vector<Vector2>& profile, const std::vector<Vector2>& profileNormals,
              int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // Runs to segments inclusive: the last column coincides with the first but carries u = 1
        // instead of 0, so the texture does not run backwards across the closing strip.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            m.vertices.push_back({profile[static_cast<std::size_t>(r)].x * ca,
                                  profile[static_cast<std::size_t>(r)].y,
                                  profile[static_cast<std::size_t>(r)].x * sa});
            const Vector2 n = profileNormals[static_cast<std::size_t>(r)];
            m.normals.push_back(Vector3(n.x * ca, n.y, n.x * sa).Normalized());
            // v follows the ring number, not the distance along the profile. The division needs at
            // least two profile points.
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments),
                            static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 are neighbours on ring r, with i2 and i3 on the next ring. For 24 segments
            // the stride is 25, so r = 1, s = 2 gives base + 27, 28, 52 and 53.
            const std::uint32_t i0 =
                base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Clockwise seen from outside in a left-handed world.
            for (std::uint32_t i : {i0, i2, i1, i1, i2, i3})
                m.indices.push_back(i);
        }
    }
}

// Builds a triangle fan around a centre vertex, repeating the first rim point at the end so the
// last segment has a b. The angle turns from +x towards +z, counter-clockwise seen from above, so
// the upward disc swaps a and b to wind clockwise.
void AddDisc(Mesh& m, float radius, float y, bool up, int segments) {
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n = up ? Vector3::Up() : Vector3::Down();
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back(n);
        m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(s), b = a + 1;
        if (up) {
            for (std::uint32_t i : {center, b, a})
                m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {center, a, b})
                m.indices.push_back(i);
        }
    }
}

} // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    // Adding 2 to t, rather than subtracting it from the unsigned size, avoids wrapping on an
    // empty list; an incomplete last triangle is skipped.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        // Clockwise winding in a left-handed world: (b - a) x (c - a) points out of the front.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // The cross product is as long as twice the triangle's area, so larger triangles weigh
        // more in the sum. Vertices duplicated at a seam or hard edge collect separate sums and
        // are not smoothed together.
        for (std::size_t k = 0; k < 3; ++k)
            normals[indices[t + k]] += n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    ++_version;
}

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    // Faces share no corners, so each keeps its flat normal: 24 vertices and 36 indices in all.
    const Vector3 h = size * 0.5f;
    // +x, -x, +y, -y, +z, -z faces
    AddQuad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, Vector3::Right());
    AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, Vector3::Left());
    AddQuad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, Vector3::Up());
    AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, Vector3::Down());
    AddQuad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, Vector3::Forward());
    AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, Vector3::Back());
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    std::vector<Vector2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        const float phi = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(phi), radius * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    AddLathe(*m, profile, normals, segments);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    // height includes both caps: 2 with radius 0.5 leaves half = 0.5, a straight part of length 1.
    // Below twice the radius it clamps to 0 and the result is a sphere, taller than the height
    // asked for.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const int cap = std::max(2, segments / 4);
    std::vector<Vector2> profile, normals;
    for (int r = 0; r <= cap; ++r) { // bottom hemisphere
        const float phi = -Mathf::PI / 2 + (Mathf::PI / 2) * static_cast<float>(r) / static_cast<float>(cap);
        profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    // Repeats the equator at +half. The band between the two equator rings is the straight wall,
    // and both have horizontal normals, so it shades smoothly into the caps.
    for (int r = 0; r <= cap; ++r) { // top hemisphere
        const float phi = (Mathf::PI / 2) * static_cast<float>(r) / static_cast<float>(cap);
        profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    AddLathe(*m, profile, normals, segments);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    const float h = height * 0.5f;
    // The discs add rim vertices of their own with vertical normals, which keeps the edge between
    // side and caps sharp.
    AddLathe(*m, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
    AddDisc(*m, radius, h, true, segments);
    AddDisc(*m, radius, -h, false, segments);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(Vector2 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float x = size.x * 0.5f, y = size.y * 0.5f;
    AddQuad(*m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, Vector3::Back());
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreatePlane(Vector2 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    AddQuad(*m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, Vector3::Up());
    m->RecalculateBounds();
    return m;
}

} // namespace engine
