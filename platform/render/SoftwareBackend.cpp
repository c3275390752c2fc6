#include "platform/render/SoftwareBackend.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/core/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadingLanes.h"

namespace engine {
namespace {

// What a vertex carries to the fragments: world position, normal, texture coordinates, colour.
constexpr int kVaryings = 12;
// Offsets into Vertex::v: world takes 0 to 2, normal 3 to 5, texture coordinates 6 and 7, colour 8
// to 11. The order matters: MeshRow interpolates the values before kColor, and the sprite loop
// those from kUv on.
constexpr int kWorld = 0, kNormal = 3, kUv = 6, kColor = 8;

// `clip` stays undivided (x, y, z, w), because clipping has to interpolate before the division by
// w; ToScreen divides afterwards.
struct Vertex {
    float clip[4];
    float v[kVaryings];
};

// Byte levels as floats, as dividing by 255 makes them: a division a channel cost more than the
// rest of a bilinear sample.
constexpr std::array<float, 256> kLevels = [] {
    std::array<float, 256> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = static_cast<float>(i) / 255.0f;
    return levels;
}();

// A texture as the drawing threads read it; no pixels = plain white.
struct Sampler {
    const Color32* pixels = nullptr;
    int width = 1, height = 1;
    bool linear = false;
    bool repeat = true;

    [[nodiscard]] int Wrap(int i, int n) const {
        if (i >= 0 && i < n) return i; // most texels: no division
        // In C++ the remainder of a negative number is negative, hence the second step: with n =
        // 4, i = -1 gives -1, then 3, the last texel. Without repeat the same -1 is clamped to 0.
        return repeat ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
    }
    [[nodiscard]] std::size_t Column(int x) const { return static_cast<std::size_t>(Wrap(x, width)); }
    // Gives the index of the row's first pixel, so a column plus a row is a texel index: in a
    // texture 4 wide, column 1 and row 2 give 1 + 8 = 9.
    [[nodiscard]] std::size_t Row(int y) const {
        return static_cast<std::size_t>(Wrap(y, height)) * static_cast<std::size_t>(width);
    }
    [[nodiscard]] std::array<float, 4> Texel(std::size_t at) const {
        const Color32 c = pixels[at];
        return {kLevels[c.r], kLevels[c.g], kLevels[c.b], kLevels[c.a]};
    }
    // As GL samples a texture without mipmaps: the nearest texel, or the four around the point.
    [[nodiscard]] std::array<float, 4> Sample(float u, float v) const {
        if (!pixels) return {1, 1, 1, 1};
        const float x = u * static_cast<float>(width), y = v * static_cast<float>(height);
        if (!linear)
            return Texel(Column(static_cast<int>(std::floor(x))) + Row(static_cast<int>(std::floor(y))));
        // Texel centres lie at half positions, so the point is shifted by half a texel before the
        // neighbours are picked. With width 4 and u = 0.5, x is 2, fx is 1.5, x0 is 1 and ax is
        // 0.5: texels 1 and 2 count equally.
        const float fx = x - 0.5f, fy = y - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
        const std::size_t left = Column(x0), right = Column(x0 + 1), low = Row(y0), high = Row(y0 + 1);
        const auto a = Texel(left + low), b = Texel(right + low), c = Texel(left + high),
                   d = Texel(right + high);
        std::array<float, 4> out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = (a[i] * (1 - ax) + b[i] * ax) * (1 - ay) + (c[i] * (1 - ax) + d[i] * ax) * ay;
        return out;
    }
};

// The uniforms of a camera pass.
struct PassLight {
    Vector3 lightDirection;
    Color lightColor, ambient;
    Vector3 camera;
    FogData fog;
    Matrix4x4 viewProjection;
};

// A mesh as captured: the arrays the drawing reads, its vertex bounds and whether its indices
// stay in range.
struct MeshCopy {
    // `normals` and `uv` are left empty when their count differs from that of the vertices;
    // TransformInstance then uses an upward normal and zero coordinates. In a broken copy no array
    // is filled.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices; // whole triangles
    Vector3 lo, hi;                     // to pass over instances a band cannot see
    std::uint32_t badIndex = 0;         // the first index out of range, if `broken`
    bool broken = false;
};

// Clears are items too, so that a later camera's clear falls between the draws before it and its
// own.
enum class ItemKind : std::uint8_t { Clear, Mesh, Sprite };

// One step of the frame as the drawing threads see it, in draw order.
struct Item {
    ItemKind kind = ItemKind::Mesh;
    // Clear
    bool clearColor = false;
    Color32 clearTo;
    // Sprite: triangles of the frame's vertices, already transformed
    std::uint32_t firstIndex = 0, indexCount = 0;
    // Mesh: each band transforms the instances it may see itself
    const MeshCopy* mesh = nullptr;
    std::uint32_t firstInstance = 0, instanceCount = 0; // the frame's instances
    // the shader's switches, code and uniforms, copied: the drawing reads no registry
    bool lit = false, fog = false;
    CpuClip clip = nullptr;
    CpuBase base = nullptr;
    CpuColor color = nullptr;
    std::array<Vector4, kMaxShaderUniforms> uniforms{};
    Sampler sampler;
    std::uint32_t pass = 0; // the frame's passes
    bool depthTest = true, depthWrite = true, cull = true, blend = false;
};

// The matrix is stored column by column and the point's w is taken as 1, so elements 12 to 15 are
// added unscaled. The fourth result is the clip w when `m` is a projection.
std::array<float, 4> Transform(const Matrix4x4& m, float x, float y, float z) {
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[static_cast<std::size_t>(row)] = m.m[row] * x + m.m[4 + row] * y + m.m[8 + row] * z + m.m[12 + row];
    return r;
}

// As GL stores a colour in an 8-bit target: clamped, then to the nearest level, halves up (as
// lround does, without its call: this runs four times a pixel).
std::uint8_t ToByte(float x) {
    // Example: 0.5 becomes 127.5, `whole` is 127 and the rest of 0.5 rounds it up to 128.
    const float s = (x > 0 ? (x < 1 ? x : 1.0f) : 0.0f) * 255.0f; // NaN is 0
    const int whole = static_cast<int>(s);                        // s >= 0: truncation is the floor
    return static_cast<std::uint8_t>(whole + (s - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Four pixels of a row at once (ShadingLanes.h): each lane computes what the GLES programs
// compute for a pixel.
using F4 = FloatLanes;
using I4 = MaskLanes;
using lanes::Clamp01;
using lanes::Max;
using lanes::Min;
using lanes::Select;
using lanes::Splat;

// ToByte on four values.
I4 ToBytes(F4 x) {
    const F4 s = Clamp01(x) * 255.0f;
    const I4 whole = __builtin_convertvector(s, I4);                 // s >= 0: truncation is the floor
    return whole - (s - __builtin_convertvector(whole, F4) >= 0.5f); // true is -1
}
F4 Sqrt(F4 x) {
#if defined(__SSE2__)
    return _mm_sqrt_ps(x);
#else
    return F4{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}

// One instance of a mesh item to clip space, with the varyings the mesh programs read.
void TransformInstance(const Item& item, const Matrix4x4& viewProjection, const InstanceData& instance,
                       std::vector<Vertex>& out) {
    const MeshCopy& mesh = *item.mesh;
    const std::size_t n = mesh.vertices.size();
    const bool hasNormals = mesh.normals.size() == n, hasUv = mesh.uv.size() == n;
    const Matrix4x4& model = instance.model;
    // Inverse-transpose of a rotation-and-scale matrix: divide by the squared axis scales.
    const Vector3 c0(model.m[0], model.m[1], model.m[2]), c1(model.m[4], model.m[5], model.m[6]),
        c2(model.m[8], model.m[9], model.m[10]);
    // The floor of 1e-8 keeps an axis scaled to zero from dividing by zero. With an axis scaled by
    // 2 the squared scale is 4, so a unit normal along it comes out 0.5 long, the inverse of the
    // scale. Normals are not unit length here; Shade normalises them for each pixel.
    const Vector3 s2(std::max(Vector3::Dot(c0, c0), 1e-8f), std::max(Vector3::Dot(c1, c1), 1e-8f),
                     std::max(Vector3::Dot(c2, c2), 1e-8f));
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh.vertices[i];
        const Vector3 nm = hasNormals ? mesh.normals[i] : Vector3::Up();
        const Vector2 uv = hasUv ? mesh.uv[i] : Vector2::Zero();
        const auto world = Transform(model, p.x, p.y, p.z);
        const auto clip = Transform(viewProjection, world[0], world[1], world[2]);
        const Vector3 normal = c0 * (nm.x / s2.x) + c1 * (nm.y / s2.y) + c2 * (nm.z / s2.z);
        // `out` is written by index and never grown, so it must already hold at least as many
        // vertices as the mesh. Paint sizes it from Frame::largestMesh.
        Vertex& v = out[i];
        std::copy(clip.begin(), clip.end(), v.clip);
        // The instance's colour goes unchanged into each vertex; MeshRow relies on that and reads
        // it from one corner without interpolating.
        const float varyings[kVaryings] = {
            world[0], world[1], world[2],         normal.x,         normal.y,         normal.z,
            uv.x,     uv.y,     instance.color.r, instance.color.g, instance.color.b, instance.color.a};
        std::copy(std::begin(varyings), std::end(varyings), v.v);
    }
}

// Where an instance may cover pixels: nowhere, or between two rows (all of them when part of it
// is behind the eye).
struct Reach {
    bool visible = false;
    float minY = 0, maxY = 0;
};

// Rows a band holds; each drawing thread keeps the depth of one band at a time.
constexpr int kBandRows = 64;

} // namespace

// A captured frame: its triangles and what to do with them, with every mesh, texture and
// instance it reads held by the frame itself.
struct SoftwareBackend::Frame {
    int width = 1, height = 1;
    int threads = 1;
    float depthSteps = 0; // of a fixed-point depth buffer; 0 keeps floats
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<InstanceData> instances;
    std::vector<PassLight> passes;
    std::vector<Item> items;
    // These two lists are the owners behind the raw pointers Item::mesh and Sampler::pixels.
    // Growing the lists moves the shared pointers but not the copies they point at, so the raw
    // pointers stay valid for as long as the frame lives.
    std::vector<std::shared_ptr<const MeshCopy>> meshes;
    std::vector<std::shared_ptr<const std::vector<Color32>>> textures;
    std::size_t largestMesh = 0;
};

struct SoftwareBackend::Copies {
    template <typename T, typename C>
    struct Entry {
        std::weak_ptr<const T> source; // a new asset at the same address is not the old one
        // A copy is reused while this equals the asset's own version, so an edit reaches the
        // picture only if it changes that version.
        std::uint32_t version = 0;
        std::shared_ptr<const C> copy;
    };
    // Only what the last capture read: what a level no longer draws is let go with it.
    std::unordered_map<const Mesh*, Entry<Mesh, MeshCopy>> meshes, nextMeshes;
    std::unordered_map<const Texture*, Entry<Texture, std::vector<Color32>>> textures, nextTextures;

    template <typename T, typename C, typename Make>
    static std::shared_ptr<const C> Find(std::unordered_map<const T*, Entry<T, C>>& last,
                                         std::unordered_map<const T*, Entry<T, C>>& next,
                                         const std::shared_ptr<T>& source, Make make) {
        if (auto it = next.find(source.get()); it != next.end()) return it->second.copy;
        Entry<T, C> entry;
        if (auto it = last.find(source.get());
            it != last.end() && it->second.source.lock() == source && it->second.version == source->Version())
            entry = std::move(it->second);
        else
            entry = {source, source->Version(), make(*source)};
        return next.emplace(source.get(), std::move(entry)).first->second.copy;
    }
    // The material properties each shader's uniforms read, by shader id.
    std::vector<std::vector<int>> properties;
    const std::vector<int>& Properties(ShaderId id, const ShaderDefinition& shader) {
        if (id.Index() >= properties.size()) properties.resize(id.Index() + std::size_t{1});
        std::vector<int>& ids = properties[id.Index()];
        if (ids.size() != shader.uniforms.size()) {
            ids.clear();
            for (const ShaderUniform& u : shader.uniforms)
                ids.push_back(Material::PropertyToID(u.property));
        }
        return ids;
    }

    void Begin() {
        nextMeshes.clear();
        nextTextures.clear();
    }
    void End() {
        std::swap(meshes, nextMeshes);
        std::swap(textures, nextTextures);
        nextMeshes.clear();
        nextTextures.clear();
    }
};

namespace {

using Frame = SoftwareBackend::Frame;

class Band {
public:
    Band(const Frame& frame, const std::vector<Reach>& reach, Color32* color, float* depth, int y0, int y1,
         std::vector<Vertex>& scratch)
        : _f(frame)
        , _reach(reach)
        , _scratch(scratch)
        , _color(color)
        , _depth(depth)
        , _y0(y0)
        , _y1(y1)
        , _depthOrigin(static_cast<std::size_t>(y0) * static_cast<std::size_t>(frame.width))
        , _steps(frame.depthSteps) {}

    // Goes through the full item list for this band's rows alone, so later items land on earlier
    // ones at each pixel whatever the other bands are doing.
    void Run() {
        for (const Item& item : _f.items) {
            if (item.kind == ItemKind::Clear) {
                Clear(item);
                continue;
            }
            if (item.kind == ItemKind::Mesh) {
                const std::uint32_t* t = item.mesh->indices.data();
                const auto count = static_cast<std::uint32_t>(item.mesh->indices.size());
                const Matrix4x4& viewProjection = _f.passes[item.pass].viewProjection;
                for (std::uint32_t k = item.firstInstance; k < item.firstInstance + item.instanceCount; ++k) {
                    const Reach& r = _reach[k];
                    // The extra row on both sides leaves room for rounding between the box's rows
                    // and those of its triangles. An instance partly behind the eye has infinite
                    // limits and passes this test in each band.
                    if (!r.visible || r.maxY < static_cast<float>(_y0) - 1 ||
                        r.minY > static_cast<float>(_y1) + 1)
                        continue;
                    // Overwrites the vertices of the instance before, so an instance must be drawn
                    // completely before the next one is transformed.
                    TransformInstance(item, viewProjection, _f.instances[k], _scratch);
                    for (std::uint32_t i = 0; i + 2 < count; i += 3)
                        ClipAndDraw(item, _scratch[t[i]], _scratch[t[i + 1]], _scratch[t[i + 2]]);
                }
                continue;
            }
            for (std::uint32_t i = 0; i + 2 < item.indexCount; i += 3) {
                const std::uint32_t* t = &_f.indices[item.firstIndex + i];
                ClipAndDraw(item, _f.vertices[t[0]], _f.vertices[t[1]], _f.vertices[t[2]]);
            }
        }
    }

private:
    void Clear(const Item& item) {
        const auto from = static_cast<std::size_t>(_y0) * static_cast<std::size_t>(_f.width);
        const auto to = static_cast<std::size_t>(_y1) * static_cast<std::size_t>(_f.width);
        if (item.clearColor) std::fill(_color + from, _color + to, item.clearTo);
        // 1 is the far plane's depth. The depth buffer still holds the rows of the thread's
        // previous band; the Clear that Draw puts first in each frame is what wipes them.
        std::fill(_depth, _depth + (to - from), 1.0f);
    }

    // Clips against the near and far planes (x and y are left to the bounds), then fans out.
    void ClipAndDraw(const Item& item, const Vertex& a, const Vertex& b, const Vertex& c) {
        const auto between = [](const Vertex& p) {
            return p.clip[3] + p.clip[2] >= 0 && p.clip[3] - p.clip[2] >= 0;
        };
        if (between(a) && between(b) && between(c)) { // most triangles: nothing to clip
            Raster(item, a, b, c);
            return;
        }
        // Clipping a convex polygon by a plane adds at most one corner, so the triangle can grow
        // to 4 and then 5 corners, which fits the arrays.
        std::array<Vertex, 9> poly{a, b, c}, next{};
        std::size_t n = 3;
        for (const float side : {1.0f, -1.0f}) { // z >= -w, then z <= w
            std::size_t m = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const Vertex& p = poly[i];
                const Vertex& q = poly[(i + 1) % n];
                // Positive on the kept side, zero on the plane. With side = 1 it is w + z for the
                // near plane, with side = -1 it is w - z for the far one.
                const float dp = p.clip[3] + side * p.clip[2], dq = q.clip[3] + side * q.clip[2];
                if (dp >= 0) next[m++] = p;
                if ((dp >= 0) != (dq >= 0)) {
                    // The signs differ here, so the divisor cannot be zero. With dp = 1 and dq =
                    // -3, t is 0.25: the new corner lies a quarter of the way from p to q.
                    // Position and varyings use the same t, which is right because w has not been
                    // divided out yet.
                    const float t = dp / (dp - dq);
                    Vertex& r = next[m++];
                    for (int k = 0; k < 4; ++k)
                        r.clip[k] = p.clip[k] + (q.clip[k] - p.clip[k]) * t;
                    for (int k = 0; k < kVaryings; ++k)
                        r.v[k] = p.v[k] + (q.v[k] - p.v[k]) * t;
                }
            }
            poly = next;
            n = m;
            if (n < 3) return;
        }
        // The clipped polygon is convex, so a fan from corner 0 covers it: four corners give the
        // triangles 0 1 2 and 0 2 3, with the winding kept.
        for (std::size_t i = 1; i + 1 < n; ++i)
            Raster(item, poly[0], poly[i], poly[i + 1]);
    }

    // A corner in pixels. `v` points into the Vertex it was made from and is good only while that
    // vertex stays unchanged.
    struct Screen {
        float x, y, z, invW;
        const float* v;
    };

    // Maps -1..1 to pixels and depth to 0..1, with row 0 at the bottom: on a target 200 wide, x /
    // w of -1, 0 and 1 give 0, 100 and 200. 1 / w is kept for the perspective correction of the
    // varyings.
    Screen ToScreen(const Vertex& p) const {
        const float invW = 1.0f / p.clip[3];
        return {(p.clip[0] * invW * 0.5f + 0.5f) * static_cast<float>(_f.width),
                (p.clip[1] * invW * 0.5f + 0.5f) * static_cast<float>(_f.height),
                p.clip[2] * invW * 0.5f + 0.5f, invW, p.v};
    }

    // A window depth as the buffer keeps it: itself, or its nearest fixed-point step as
    // step / steps, a float that tells every step of up to 24 bits from its neighbours.
    [[nodiscard]] float Depth(float z) const {
        if (_steps == 0) return z;
        return std::min(std::floor(std::clamp(z, 0.0f, 1.0f) * _steps + 0.5f), _steps) / _steps;
    }
    [[nodiscard]] F4 Depth(F4 z) const {
        if (_steps == 0) return z;
        const I4 step =
            __builtin_convertvector(Clamp01(z) * _steps + 0.5f, I4); // >= 0: truncation is the floor
        return Min(__builtin_convertvector(step, F4), Splat(_steps)) / _steps;
    }

    // Twice the signed area of a, b and the point: positive when the point is left of the way from
    // a to b, zero on the line. For a = (0, 0), b = (4, 0) and the point (1, 2) it is 4 * 2 = 8.
    static float Edge(const Screen& a, const Screen& b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    }
    // The fill rule: a pixel centre on an edge belongs to the triangle left of or below it.
    static bool TopLeft(const Screen& a, const Screen& b) { return b.y < a.y || (b.y == a.y && b.x < a.x); }

    void Raster(const Item& item, const Vertex& va, const Vertex& vb, const Vertex& vc) {
        Screen s[3] = {ToScreen(va), ToScreen(vb), ToScreen(vc)};
        float area = Edge(s[0], s[1], s[2].x, s[2].y);
        if (area == 0 || !std::isfinite(area)) return;
        // Clockwise on the screen is the front (the world is left-handed).
        if (item.cull && area > 0) return;
        if (area < 0) {
            std::swap(s[1], s[2]);
            area = -area;
        }
        const float minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
        const float minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
        const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int x1 = std::min(_f.width, static_cast<int>(std::ceil(maxX)) + 1);
        const int y0 = std::max(_y0, static_cast<int>(std::floor(minY)));
        const int y1 = std::min(_y1, static_cast<int>(std::ceil(maxY)) + 1);
        const bool tl[3] = {TopLeft(s[1], s[2]), TopLeft(s[2], s[0]), TopLeft(s[0], s[1])};
        const Screen* from[3] = {&s[1], &s[2], &s[0]};
        const Screen* to[3] = {&s[2], &s[0], &s[1]};
        float stepX[3]; // each edge function grows by this a pixel to the right
        for (int i = 0; i < 3; ++i)
            stepX[i] = -(to[i]->y - from[i]->y);
        const float invArea = 1.0f / area;
        const bool mesh = item.kind == ItemKind::Mesh;
        float v[kVaryings] = {}; // a sprite's: no world position nor normal to interpolate
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            const float px0 = static_cast<float>(x0) + 0.5f;
            // The row's span: where no edge function is negative, with a pixel of margin each
            // side (the test below stays exact).
            float e[3];
            float first = 0, last = static_cast<float>(x1 - x0);
            for (int i = 0; i < 3; ++i) {
                e[i] = Edge(*from[i], *to[i], px0, py);
                if (stepX[i] > 0)
                    first = std::max(first, std::floor(-e[i] / stepX[i]) - 1);
                else if (stepX[i] < 0)
                    last = std::min(last, std::floor(e[i] / -stepX[i]) + 2);
                else if (e[i] < 0)
                    last = -1;
            }
            if (!(first < last)) continue;
            const int xs = x0 + static_cast<int>(first), xe = x0 + static_cast<int>(last);
            for (int i = 0; i < 3; ++i)
                e[i] += stepX[i] * first;
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(_f.width);
            if (mesh) {
                MeshRow(item, s, e, stepX, tl, invArea, row, xs, xe);
                continue;
            }
            for (int x = xs; x < xe; ++x, e[0] += stepX[0], e[1] += stepX[1], e[2] += stepX[2]) {
                if ((e[0] < 0 || (e[0] == 0 && !tl[0])) || (e[1] < 0 || (e[1] == 0 && !tl[1])) ||
                    (e[2] < 0 || (e[2] == 0 && !tl[2])))
                    continue;
                const float l[3] = {e[0] * invArea, e[1] * invArea, e[2] * invArea};
                const float z = Depth(l[0] * s[0].z + l[1] * s[1].z + l[2] * s[2].z);
                const std::size_t at = row + static_cast<std::size_t>(x);
                if (item.depthTest && !(z <= _depth[at - _depthOrigin])) continue;
                float q[3] = {l[0] * s[0].invW, l[1] * s[1].invW, l[2] * s[2].invW};
                const float invSum = 1.0f / (q[0] + q[1] + q[2]);
                for (float& w : q)
                    w *= invSum;
                for (int k = kUv; k < kVaryings; ++k)
                    v[k] = q[0] * s[0].v[k] + q[1] * s[1].v[k] + q[2] * s[2].v[k];
                const auto t = item.sampler.Sample(v[kUv], v[kUv + 1]);
                std::array<float, 4> out{};
                for (std::size_t i = 0; i < 4; ++i)
                    out[i] = v[kColor + static_cast<int>(i)] * t[i];
                Write(item, at, out, z);
            }
        }
    }

    // A mesh's pixels [xs, xe) of a row, four at a time; `e` holds the edge functions at xs.
    void MeshRow(const Item& item, const Screen (&s)[3], const float (&e)[3], const float (&stepX)[3],
                 const bool (&tl)[3], float invArea, std::size_t row, int xs, int xe) {
        const PassLight& p = _f.passes[item.pass];
        const F4 lane{0, 1, 2, 3};
        I4 tie[3]; // where an edge function of 0 is inside
        for (int i = 0; i < 3; ++i)
            tie[i] = I4{} - static_cast<std::int32_t>(tl[i]);
        const float* color = s[0].v + kColor; // the instance's, at every vertex
        for (int x = xs; x < xe; x += 4) {
            const F4 k = lane + static_cast<float>(x - xs);
            I4 live = (lane + static_cast<float>(x)) < static_cast<float>(xe);
            F4 l[3];
            for (int i = 0; i < 3; ++i) {
                const F4 ei = e[i] + stepX[i] * k;
                live &= (ei > 0) | ((ei == 0) & tie[i]);
                l[i] = ei * invArea;
            }
            if (!AnyLane(live)) continue;
            const F4 z = Depth(l[0] * s[0].z + l[1] * s[1].z + l[2] * s[2].z);
            const std::size_t at = row + static_cast<std::size_t>(x);
            const std::size_t d = at - _depthOrigin;
            const int lanes = std::min(4, xe - x);
            if (item.depthTest) {
                F4 stored = Splat(0);
                for (int j = 0; j < lanes; ++j)
                    stored[j] = _depth[d + static_cast<std::size_t>(j)];
                live &= z <= stored;
                if (!AnyLane(live)) continue;
            }
            F4 q[3] = {l[0] * s[0].invW, l[1] * s[1].invW, l[2] * s[2].invW};
            const F4 invSum = 1.0f / (q[0] + q[1] + q[2]);
            for (F4& w : q)
                w *= invSum;
            // Not the colour: a mesh's is its instance's.
            const auto varying = [&](int j) {
                return q[0] * s[0].v[j] + q[1] * s[1].v[j] + q[2] * s[2].v[j];
            };
            FragmentLanes in;
            for (int j = 0; j < 3; ++j) {
                in.world[j] = varying(kWorld + j);
                in.normal[j] = varying(kNormal + j);
            }
            for (int j = 0; j < 2; ++j)
                in.uv[j] = varying(kUv + j);
            F4 out[4];
            live &= Shade(item, p, in, color, live, out);
            WriteLanes(item, at, lanes, live, out, z);
        }
    }

    // Write on the live lanes of four pixels from `at`.
    void WriteLanes(const Item& item, std::size_t at, int lanes, I4 live, F4 (&c)[4], F4 z) {
        if (item.blend) {
            F4 dst[4];
            for (int j = 0; j < lanes; ++j) {
                const Color32 d = _color[at + static_cast<std::size_t>(j)];
                dst[0][j] = kLevels[d.r];
                dst[1][j] = kLevels[d.g];
                dst[2][j] = kLevels[d.b];
                dst[3][j] = kLevels[d.a];
            }
            // Colour is weighted by the source alpha and the picture by the rest: 1.0 at alpha
            // 0.25 over 0.2 gives 0.25 + 0.15 = 0.4. Alpha itself is not weighted by itself, so
            // drawing over an opaque pixel leaves it opaque.
            const F4 a = c[3], keep = 1 - a;
            for (int i = 0; i < 3; ++i)
                c[i] = c[i] * a + dst[i] * keep;
            c[3] = a + dst[3] * keep;
        }
        const I4 bytes[4] = {ToBytes(c[0]), ToBytes(c[1]), ToBytes(c[2]), ToBytes(c[3])};
        // Depth is written only where it is also tested, as in GL, where switching off the depth
        // test stops depth writes too.
        const bool depthWrite = item.depthTest && item.depthWrite;
        for (int j = 0; j < lanes; ++j) {
            if (!live[j]) continue;
            const std::size_t pixel = at + static_cast<std::size_t>(j);
            _color[pixel] =
                Color32(static_cast<std::uint8_t>(bytes[0][j]), static_cast<std::uint8_t>(bytes[1][j]),
                        static_cast<std::uint8_t>(bytes[2][j]), static_cast<std::uint8_t>(bytes[3][j]));
            if (depthWrite) _depth[pixel - _depthOrigin] = z[j];
        }
    }

    static bool AnyLane(I4 m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

    // The fragment program of the GLES backend's mesh shaders on four pixels, of which the
    // lanes of `live` are drawn; the lanes the shader's clip cuts away are 0 in the mask
    // returned.
    static I4 Shade(const Item& item, const PassLight& p, const FragmentLanes& in, const float* color,
                    I4 live, F4 (&out)[4]) {
        const Vector4* uniforms = item.uniforms.data();
        const I4 keep = item.clip ? item.clip(in, uniforms) : ~I4{};
        F4 t[4] = {Splat(1), Splat(1), Splat(1), Splat(1)};
        if (item.sampler.pixels)
            for (int j = 0; j < 4; ++j) {
                if (!(live[j] & keep[j])) continue;
                const auto texel = item.sampler.Sample(in.uv[0][j], in.uv[1][j]);
                for (std::size_t c = 0; c < 4; ++c)
                    t[c][j] = texel[c];
            }
        F4 base[4];
        if (item.base) {
            const float instance[4] = {color[0], color[1], color[2], color[3]};
            item.base(base, instance, t, in, uniforms);
        } else {
            for (int i = 0; i < 4; ++i)
                base[i] = Splat(color[i]) * t[i];
        }
        F4 rgb[3] = {base[0], base[1], base[2]};
        if (item.lit) {
            F4 n[3] = {in.normal[0], in.normal[1], in.normal[2]};
            const F4 length2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            const I4 some = length2 > 0;
            const F4 scale = Select(some, 1.0f / Sqrt(Select(some, length2, Splat(1))), Splat(1));
            for (F4& c : n)
                c = Select(some, c * scale, c);
            const Vector3 toLight = -p.lightDirection;
            const F4 diffuse = Max(n[0] * toLight.x + n[1] * toLight.y + n[2] * toLight.z, Splat(0));
            const float ambient[3] = {p.ambient.r, p.ambient.g, p.ambient.b};
            const float light[3] = {p.lightColor.r, p.lightColor.g, p.lightColor.b};
            for (int i = 0; i < 3; ++i)
                rgb[i] *= Min(ambient[i] + light[i] * diffuse, Splat(1));
        }
        if (item.color) item.color(rgb, in, uniforms);
        if (item.fog && p.fog.enabled) {
            const F4 dx = in.world[0] - p.camera.x, dy = in.world[1] - p.camera.y,
                     dz = in.world[2] - p.camera.z;
            const F4 distance = Sqrt(dx * dx + dy * dy + dz * dz);
            const F4 f = Clamp01((p.fog.end - distance) / (p.fog.end - p.fog.start));
            const float fog[3] = {p.fog.color.r, p.fog.color.g, p.fog.color.b};
            for (int i = 0; i < 3; ++i)
                rgb[i] = fog[i] + (rgb[i] - fog[i]) * f;
        }
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        out[3] = base[3];
        return keep;
    }

    // The one-pixel counterpart of WriteLanes for sprites. The two must blend, round and write
    // depth alike, or meshes and sprites would mix differently in one picture.
    void Write(const Item& item, std::size_t at, const std::array<float, 4>& c, float z) {
        Color32& dst = _color[at];
        if (item.blend) {
            const float a = c[3], keep = 1 - a;
            dst = Color32(ToByte(c[0] * a + kLevels[dst.r] * keep), ToByte(c[1] * a + kLevels[dst.g] * keep),
                          ToByte(c[2] * a + kLevels[dst.b] * keep), ToByte(a + kLevels[dst.a] * keep));
        } else {
            dst = Color32(ToByte(c[0]), ToByte(c[1]), ToByte(c[2]), ToByte(c[3]));
        }
        if (item.depthTest && item.depthWrite) _depth[at - _depthOrigin] = z;
    }

    const Frame& _f;
    const std::vector<Reach>& _reach;
    std::vector<Vertex>& _scratch; // one instance's vertices, sized by the caller
    Color32* _color;
    float* _depth; // this band's rows only
    int _y0, _y1;
    std::size_t _depthOrigin; // the pixel index of the band's first depth value
    float _steps;             // Frame::depthSteps
};

// Whether each instance may cover a pixel, and between which rows: the corners of its mesh's
// box in clip space are not all beyond one clip plane, and when all are in front of the eye,
// they span these rows. (Most of a level lies behind the camera or past the far plane.)
std::vector<Reach> ReachOf(const Frame& f) {
    // Indexed like Frame::instances, so Run can look up an instance by the same number. It is
    // finished before any drawing thread starts and only read afterwards.
    std::vector<Reach> reach(f.instances.size());
    for (const Item& item : f.items) {
        if (item.kind != ItemKind::Mesh) continue;
        const Matrix4x4& viewProjection = f.passes[item.pass].viewProjection;
        const Vector3 lo = item.mesh->lo, hi = item.mesh->hi;
        for (std::uint32_t k = item.firstInstance; k < item.firstInstance + item.instanceCount; ++k) {
            const Matrix4x4& model = f.instances[k].model;
            // Counts the corners beyond each of the six clip planes. An instance is dropped only
            // if all eight are beyond the same one; a box that is outside without meeting this is
            // still rasterised, which costs time but does not change the picture.
            int beyond[6] = {};
            bool inFront = true;
            float minY = std::numeric_limits<float>::infinity(), maxY = -minY;
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i choose between the low and high side of each axis: i = 5
                // is binary 101, so it takes hi.x, lo.y and hi.z.
                const float x = (i & 1) ? hi.x : lo.x, y = (i & 2) ? hi.y : lo.y, z = (i & 4) ? hi.z : lo.z;
                const auto world = Transform(model, x, y, z);
                const auto c = Transform(viewProjection, world[0], world[1], world[2]);
                beyond[0] += c[0] < -c[3];
                beyond[1] += c[0] > c[3];
                beyond[2] += c[1] < -c[3];
                beyond[3] += c[1] > c[3];
                beyond[4] += c[2] < -c[3];
                beyond[5] += c[2] > c[3];
                // Dividing by a w of zero or less gives no usable row, so one such corner makes
                // the row range unlimited below.
                if (c[3] <= 0) {
                    inFront = false;
                } else {
                    const float sy = (c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(f.height);
                    minY = std::min(minY, sy);
                    maxY = std::max(maxY, sy);
                }
            }
            Reach& r = reach[k];
            r.visible = std::none_of(std::begin(beyond), std::end(beyond), [](int n) { return n == 8; });
            r.minY = inFront ? minY : -std::numeric_limits<float>::infinity();
            r.maxY = inFront ? maxY : std::numeric_limits<float>::infinity();
        }
    }
    return reach;
}

std::shared_ptr<Texture> Paint(const Frame& f) {
    const std::size_t width = static_cast<std::size_t>(f.width);
    std::vector<Color32> color(width * static_cast<std::size_t>(f.height));
    const std::vector<Reach> reach = ReachOf(f);
    // Rounds up, so the last band may be short: 200 rows make 4 bands, the last with 8 rows.
    const int bands = (f.height + kBandRows - 1) / kBandRows;
    const int threads = std::clamp(f.threads, 1, bands);
    // Each thread's own depth rows and instance vertices, made before any thread starts.
    std::vector<std::vector<float>> depth(static_cast<std::size_t>(threads),
                                          std::vector<float>(width * static_cast<std::size_t>(kBandRows)));
    std::vector<std::vector<Vertex>> scratch(static_cast<std::size_t>(threads),
                                             std::vector<Vertex>(f.largestMesh));
    std::atomic<int> next{0};
    const auto draw = [&](std::size_t thread) {
        // Bands are handed out one at a time through the shared counter, so a thread with easy
        // bands takes more of them. A number is given out once, which is why the threads can write
        // to `color` without a lock.
        for (int b = next++; b < bands; b = next++) {
            const int y0 = b * kBandRows, y1 = std::min(f.height, y0 + kBandRows);
            Band(f, reach, color.data(), depth[thread].data(), y0, y1, scratch[thread]).Run();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (std::size_t t = 1; t < static_cast<std::size_t>(threads); ++t) {
        try {
            helpers.emplace_back(draw, t);
        } catch (const std::system_error&) {
            break; // no thread to be had: the ones there are take the rest of the bands
        }
    }
    // The calling thread draws as well, so the picture is completed even if no helper could be
    // started.
    draw(0);
    // The joins must come before `color` is moved into the texture: helpers may still be writing
    // to it, and `draw` refers to locals of this function.
    for (std::thread& t : helpers)
        t.join();
    auto texture = std::make_shared<Texture>();
    texture->SetPixels32(f.width, f.height, std::move(color));
    return texture;
}

int UsableCores() {
#if defined(__linux__)
    // A process pinned to a few cores (taskset, a container's quota of them) has only those.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // The standard allows hardware_concurrency to return 0 when the number is unknown; one core is
    // assumed then.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

// A thread count of zero or less means one for each usable core, up to MaxThreads. A positive
// count is taken as given, and Paint later limits it to the number of bands. Sizes below 1 become
// 1, so a capture has at least one pixel and one band.
SoftwareBackend::SoftwareBackend(int width, int height, int threads)
    : _width(std::max(1, width))
    , _height(std::max(1, height))
    , _threads(threads > 0 ? threads : std::min(UsableCores(), MaxThreads))
    , _copies(std::make_unique<Copies>()) {}

SoftwareBackend::~SoftwareBackend() = default;

int SoftwareBackend::SpareThreads() {
    // Leaves one core for the thread that asks, but never answers less than 1: four usable cores
    // give 3 if MaxThreads allows it, and a single one gives 1.
    return std::clamp(UsableCores() - 1, 1, MaxThreads);
}

// Takes effect with the next Draw; a frame already captured keeps the size it was captured with.
void SoftwareBackend::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

std::shared_ptr<Texture> SoftwareBackend::TakePixels() {
    const std::shared_ptr<const Frame> frame = std::exchange(_captured, {});
    return frame ? Paint(*frame) : std::make_shared<Texture>();
}

// The callable owns the captured frame and uses nothing of the backend, so it can run while the
// backend captures further frames. Painting does not change the frame, so calling it again gives
// the same picture in a new texture.
SoftwareBackend::Drawing SoftwareBackend::TakeDrawing() {
    return [frame = std::exchange(_captured, {})] {
        return frame ? Paint(*frame) : std::make_shared<Texture>();
    };
}

void SoftwareBackend::Draw(const RenderFrame& frame) {
    _stats = {};
    _captured.reset(); // a frame not taken is not drawn
    auto captured = std::make_shared<Frame>();
    Frame& work = *captured;
    work.width = _width;
    work.height = _height;
    work.threads = _threads;
    if (_depthBuffer != DepthBuffer::Float)
        work.depthSteps = static_cast<float>((1u << (_depthBuffer == DepthBuffer::Fixed16 ? 16 : 24)) - 1);
    _copies->Begin();

    // Checked here so that a broken texture is logged once and on this thread; a lazy texture's
    // pixels are made here too.
    const auto sampler = [&](const TexturePtr& texture) {
        Sampler s;
        if (!texture) return s;
        const int w = texture->Width(), h = texture->Height();
        if (w <= 0 || h <= 0 ||
            texture->GetPixels32().size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
            if (_reported.insert(texture.get()).second)
                Debug::LogError("Texture '" + texture->name + "' (" + std::to_string(w) + "x" +
                                std::to_string(h) + ") has " + std::to_string(texture->GetPixels32().size()) +
                                " pixels; drawn plain white");
            return s;
        }
        auto pixels = Copies::Find(_copies->textures, _copies->nextTextures, texture, [](const Texture& t) {
            return std::make_shared<const std::vector<Color32>>(t.GetPixels32());
        });
        s.pixels = pixels->data();
        s.width = w;
        s.height = h;
        s.linear = texture->filterMode != FilterMode::Point;
        s.repeat = texture->wrapMode == WrapMode::Repeat;
        work.textures.push_back(std::move(pixels));
        return s;
    };
    const auto clear = [&](bool color, const Color& c) {
        Item item;
        item.kind = ItemKind::Clear;
        item.clearColor = color;
        item.clearTo = Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        work.items.push_back(item);
    };
    const auto addGeometry = [&](const std::vector<DynamicVertex>& vertices,
                                 const std::vector<std::uint32_t>& indices, const GeometryDraw& draw,
                                 const Matrix4x4& viewProjection, Item item) {
        item.kind = ItemKind::Sprite;
        item.sampler = sampler(draw.texture);
        item.firstIndex = static_cast<std::uint32_t>(work.indices.size());
        const auto base = static_cast<std::uint32_t>(work.vertices.size());
        std::uint32_t count = 0;
        for (std::uint32_t i = draw.firstIndex; i < draw.firstIndex + draw.indexCount && i < indices.size();
             ++i) {
            const std::uint32_t index = indices[i];
            if (index >= vertices.size()) continue;
            const DynamicVertex& d = vertices[index];
            Vertex out{};
            const auto clip = Transform(viewProjection, d.position.x, d.position.y, d.position.z);
            std::copy(clip.begin(), clip.end(), out.clip);
            out.v[kUv] = d.uv.x;
            out.v[kUv + 1] = d.uv.y;
            out.v[kColor] = d.color.r / 255.0f;
            out.v[kColor + 1] = d.color.g / 255.0f;
            out.v[kColor + 2] = d.color.b / 255.0f;
            out.v[kColor + 3] = d.color.a / 255.0f;
            work.vertices.push_back(out);
            work.indices.push_back(base + count++);
        }
        item.indexCount = count - count % 3;
        work.items.push_back(item);
        ++_stats.drawCalls;
        _stats.triangles += item.indexCount / 3;
    };
    const auto copyMesh = [](const Mesh& mesh) {
        auto copy = std::make_shared<MeshCopy>();
        const std::size_t n = mesh.vertices.size();
        for (std::uint32_t index : mesh.indices)
            if (index >= n) {
                copy->broken = true;
                copy->badIndex = index;
                return std::shared_ptr<const MeshCopy>(std::move(copy));
            }
        copy->vertices = mesh.vertices;
        if (mesh.normals.size() == n) copy->normals = mesh.normals;
        if (mesh.uv.size() == n) copy->uv = mesh.uv;
        copy->indices.assign(mesh.indices.begin(), mesh.indices.end() - mesh.indices.size() % 3);
        // From the vertices themselves: a mesh's stored bounds may predate its last edit.
        copy->lo = copy->hi = mesh.vertices.empty() ? Vector3::Zero() : mesh.vertices.front();
        for (const Vector3& p : mesh.vertices) {
            copy->lo = Vector3::Min(copy->lo, p);
            copy->hi = Vector3::Max(copy->hi, p);
        }
        return std::shared_ptr<const MeshCopy>(std::move(copy));
    };
    const auto addBatch = [&](const CameraPass& pass, const MeshBatch& batch, Item item) {
        if (!batch.mesh || batch.instanceCount == 0) return;
        auto mesh = Copies::Find(_copies->meshes, _copies->nextMeshes, batch.mesh, copyMesh);
        if (mesh->broken) {
            if (_reported.insert(batch.mesh.get()).second)
                Debug::LogError(
                    "Mesh '" + batch.mesh->name + "' refers to vertex " + std::to_string(mesh->badIndex) +
                    " of " + std::to_string(batch.mesh->vertices.size()) + "; it is not drawn until fixed");
            return;
        }
        if (mesh->indices.empty()) return;
        item.kind = ItemKind::Mesh;
        const ShaderDefinition& shader = ShaderDefinitionOf(batch.shader);
        item.lit = shader.lit;
        item.fog = shader.fog;
        item.clip = shader.cpuClip;
        item.base = shader.cpuBase;
        item.color = shader.cpuColor;
        const std::vector<int>& properties = _copies->Properties(batch.shader, shader);
        for (std::size_t u = 0; u < properties.size(); ++u) {
            const Material* m = batch.material.get();
            item.uniforms[u] = m && m->HasProperty(properties[u]) ? m->GetVector(properties[u])
                                                                  : shader.uniforms[u].fallback;
        }
        item.sampler = sampler(batch.texture);
        item.mesh = mesh.get();
        item.firstInstance = static_cast<std::uint32_t>(work.instances.size());
        item.instanceCount = batch.instanceCount;
        const auto first = pass.instances.begin() + static_cast<std::ptrdiff_t>(batch.firstInstance);
        work.instances.insert(work.instances.end(), first,
                              first + static_cast<std::ptrdiff_t>(batch.instanceCount));
        work.largestMesh = std::max(work.largestMesh, mesh->vertices.size());
        work.items.push_back(item);
        ++_stats.drawCalls;
        ++_stats.batches;
        _stats.instances += batch.instanceCount;
        _stats.triangles += batch.instanceCount * static_cast<std::uint32_t>(mesh->indices.size() / 3);
        work.meshes.push_back(std::move(mesh));
    };

    clear(true, Color(frame.backgroundColor.r, frame.backgroundColor.g, frame.backgroundColor.b, 1.0f));
    work.passes.reserve(frame.CameraCount());
    for (std::size_t c = 0; c < frame.CameraCount(); ++c) {
        const CameraPass& pass = frame.cameras[c];
        if (pass.clearFlags == CameraClearFlags::SolidColor)
            clear(true, pass.clearColor);
        else if (pass.clearFlags == CameraClearFlags::Depth)
            clear(false, {});
        work.passes.push_back({pass.light.direction, pass.light.color, pass.light.ambient,
                               pass.cameraPosition, pass.fog, pass.viewProjection});
        Item opaque;
        opaque.pass = static_cast<std::uint32_t>(work.passes.size() - 1);
        for (std::uint32_t index : pass.opaque)
            addBatch(pass, pass.batches[index], opaque);
        Item blended = opaque;
        blended.blend = true;
        blended.depthWrite = false;
        for (const TransparentItem& t : pass.transparent) {
            if (t.kind == TransparentItem::Kind::Batch) {
                addBatch(pass, pass.batches[t.index], blended);
            } else {
                Item ribbon = blended;
                ribbon.cull = false; // ribbons and labels are seen from both sides
                addGeometry(pass.vertices, pass.indices, pass.geometry[t.index], pass.viewProjection, ribbon);
            }
        }
    }
    Item overlay;
    overlay.depthTest = false;
    overlay.cull = false;
    overlay.blend = true;
    const Matrix4x4 ortho =
        Matrix4x4::Ortho(0, static_cast<float>(frame.width), 0, static_cast<float>(frame.height), -1, 1);
    for (const GeometryDraw& d : frame.overlay.draws)
        addGeometry(frame.overlay.vertices, frame.overlay.indices, d, ortho, overlay);
    _copies->End();
    _captured = std::move(captured);
}

} // namespace engine
