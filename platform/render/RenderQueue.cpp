/*
 * Gathers the meshes and loose geometry of one camera pass and turns them into batches with a draw
 * order. Begin attaches a pass and derives the culling planes, AddMesh and AddGeometry collect
 * items under the group and sorting order last given to SetCurrent, and Finish writes the batches,
 * sorts both draw lists and detaches the pass. Geometry goes straight into the pass, whereas mesh
 * instances wait in builders that are kept between passes, so that their storage can be reused.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

int TintId() {
    static const int id = Material::PropertyToID("_TintColor");
    return id;
}

// An opaque shader still goes to the blended path once its colour is faded, for example at alpha
// 0.5.
bool Blended(const ShaderDefinition& shader, Color color) {
    return shader.blended || color.a < 0.999f;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

// Mixes in the same six fields that AddMesh fills. Shader and blend flag share one number: index 3
// gives 6 when opaque and 7 when blended.
std::size_t RenderQueue::KeyHash::operator()(const Key& k) const noexcept {
    std::size_t h = std::hash<const void*>{}(k.mesh);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>{}(k.texture));
    mix(std::hash<const void*>{}(k.special));
    mix(std::hash<const void*>{}(k.group));
    mix(std::size_t{k.shader.Index()} * 2 + (k.blended ? 1 : 0));
    return h;
}

// The pass needs its viewProjection set beforehand. It is read after pass.Clear(), so Clear must
// leave it untouched.
void RenderQueue::Begin(CameraPass& pass, bool instancing) {
    _pass = &pass;
    _instancing = instancing;
    // Definitions are looked up once per shader and kept; later passes only append shaders
    // registered since.
    for (std::size_t id = _shaders.size(); id < ShaderCount(); ++id)
        _shaders.push_back(&ShaderDefinitionOf(ShaderId::FromIndex(static_cast<std::uint16_t>(id))));
    pass.Clear();
    // A new number makes every builder of earlier passes stale without visiting them; AddMesh
    // resets each one on its first use.
    ++_passNumber;
    _active.clear();
    _looseUsed = 0;
    _last = nullptr;
    _group = nullptr;
    _sortingOrder = 0;
    // Frustum planes from the rows of the clip matrix (Gribb and Hartmann).
    const Matrix4x4& m = pass.viewProjection;
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x, y, z <= w in clip space, so each sum or difference of rows
    // is a plane whose positive side faces inwards.
    _planes[0] = r3 + r0;
    _planes[1] = r3 - r0;
    _planes[2] = r3 + r1;
    _planes[3] = r3 - r1;
    _planes[4] = r3 + r2;
    _planes[5] = r3 - r2;
    for (Vector4& p : _planes) {
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Unit normals make the plane equation give a distance in world units, which IsVisible
        // compares with a radius.
        if (len > 0) p = p / len;
    }
}

void RenderQueue::SetCurrent(const void* group, int sortingOrder) {
    _group = group;
    _sortingOrder = sortingOrder;
}

const Matrix4x4& RenderQueue::ViewProjection() const {
    static const Matrix4x4 identity;
    return _pass ? _pass->viewProjection : identity;
}

// The sphere is rejected only when it lies wholly behind one plane: a centre 2 units behind is
// culled with radius 1 but kept with radius 3. A sphere near a frustum corner can pass while being
// just outside.
bool RenderQueue::IsVisible(Vector3 c, float radius) const {
    for (const Vector4& p : _planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

Color RenderQueue::InstanceColor(const Material& material) {
    Color c = material.GetColor();
    // The HasProperty test matters because an unset tint reads as transparent black, which would
    // multiply the particle colour to nothing.
    if (material.shader == ShaderKind::Particle && material.HasProperty(TintId()))
        c = Multiply(c, material.GetColor(TintId()));
    return c;
}

bool RenderQueue::IsBlended(const Material& material, Color color) {
    return Blended(ShaderDefinitionOf(material.shader), color);
}

void RenderQueue::AddMesh(const MeshPtr& mesh, const MaterialPtr& material, const Matrix4x4& model,
                          Color tint) {
    if (!_pass || !mesh || !material || mesh->indices.empty()) return;
    const Color color = Multiply(InstanceColor(*material), tint);
    if (color.a <= 0.001f) return; // faded out completely
    const std::size_t id = material->shader.Index();
    // A shader registered after Begin is not in the cached list yet, so it is looked up directly.
    const ShaderDefinition& shader =
        id < _shaders.size() ? *_shaders[id] : ShaderDefinitionOf(material->shader);
    const bool blended = Blended(shader, color);
    const TexturePtr& texture = material->MainTexture();
    // A shader that reads material properties draws each material in batches of its own.
    const void* special = shader.uniforms.empty() ? nullptr : material.get();
    // The group counts only for blended meshes, which keeps different groups in separate batches
    // that can be sorted by distance. Opaque meshes merge across groups.
    const Key key{mesh.get(), texture.get(), special, blended ? _group : nullptr, material->shader, blended};

    Builder* b = nullptr;
    if (!_instancing) {
        // Without instancing, each submission gets a builder of its own and hence a batch with one
        // instance.
        if (_looseUsed == _loose.size()) _loose.emplace_back();
        b = &Activate(_loose[_looseUsed++], key, mesh, material);
    } else if (_last && _last->key == key) {
        // Consecutive submissions with the same key skip the hash lookup. `_last` was already
        // activated in this pass, so it needs no reset.
        b = _last;
    } else {
        auto it = _lookup.find(key);
        if (it == _lookup.end()) {
            _builders.emplace_back();
            // The map stores the builder's address, so `_builders` must not move its elements when
            // it grows.
            it = _lookup.emplace(key, &_builders.back()).first;
        }
        b = it->second;
        if (b->pass != _passNumber) Activate(*b, key, mesh, material);
    }
    _last = b;
    b->instances.push_back({model, color});
    // Sums the positions; Finish divides by the instance count, so instances at x = 2 and x = 6
    // sort as if at x = 4.
    if (blended) b->sortPoint += model.GetPosition();
}

// Readies a builder for this pass. Keys hold raw addresses and Finish moves the handles out, so
// mesh, texture and material are taken afresh from the submission. The sorting order is that of
// the first instance and holds for the whole batch.
RenderQueue::Builder& RenderQueue::Activate(Builder& b, const Key& key, const MeshPtr& mesh,
                                            const MaterialPtr& material) {
    b.key = key;
    b.mesh = mesh;
    b.texture = material->MainTexture();
    b.material = material;
    b.sortingOrder = _sortingOrder;
    b.sortPoint = Vector3::Zero();
    b.pass = _passNumber;
    b.instances.clear();
    _active.push_back(&b);
    return b;
}

void RenderQueue::AddGeometry(const TexturePtr& texture, std::span<const DynamicVertex> vertices,
                              std::span<const std::uint32_t> indices, Vector3 sortPoint) {
    if (!_pass || vertices.empty() || indices.empty()) return;
    CameraPass& pass = *_pass;
    const auto base = static_cast<std::uint32_t>(pass.vertices.size());
    pass.vertices.insert(pass.vertices.end(), vertices.begin(), vertices.end());
    const auto first = static_cast<std::uint32_t>(pass.indices.size());
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) continue; // a broken index list draws what is valid
        // Indices are rebased onto the shared vertex list: with 100 vertices already present,
        // index 2 becomes 102.
        pass.indices.push_back(base + i);
    }
    const auto count = static_cast<std::uint32_t>(pass.indices.size()) - first;
    if (count < 3) return;
    // Only whole triangles are drawn: 7 kept indices give an indexCount of 6. The seventh stays in
    // the buffer unused, and the next draw starts after it.
    pass.geometry.push_back({texture, first, count - count % 3});
    pass.transparent.push_back({TransparentItem::Kind::Geometry,
                                static_cast<std::uint32_t>(pass.geometry.size() - 1), _sortingOrder,
                                Vector3::Distance(sortPoint, pass.cameraPosition),
                                static_cast<std::uint32_t>(pass.transparent.size())});
}

void RenderQueue::Finish() {
    if (!_pass) return;
    CameraPass& pass = *_pass;
    for (Builder* active : _active) {
        Builder& b = *active;
        MeshBatch batch;
        // Moving the handles out means an idle builder does not keep a mesh, texture or material
        // alive.
        batch.mesh = std::move(b.mesh);
        batch.texture = std::move(b.texture);
        batch.material = std::move(b.material);
        batch.shader = b.key.shader;
        batch.blended = b.key.blended;
        // Each batch's instances lie together in the pass: batches of 3 and 2 instances start at 0
        // and 3.
        batch.firstInstance = static_cast<std::uint32_t>(pass.instances.size());
        batch.instanceCount = static_cast<std::uint32_t>(b.instances.size());
        pass.instances.insert(pass.instances.end(), b.instances.begin(), b.instances.end());
        const auto index = static_cast<std::uint32_t>(pass.batches.size());
        if (batch.blended) {
            // The count is at least 1 here, because AddMesh adds an instance right after
            // activating a builder.
            const Vector3 center = b.sortPoint / static_cast<float>(b.instances.size());
            pass.transparent.push_back({TransparentItem::Kind::Batch, index, b.sortingOrder,
                                        Vector3::Distance(center, pass.cameraPosition),
                                        static_cast<std::uint32_t>(pass.transparent.size())});
        } else {
            pass.opaque.push_back(index);
        }
        pass.batches.push_back(std::move(batch));
    }
    // Opaque: group state changes (shader, then texture, then mesh).
    std::sort(pass.opaque.begin(), pass.opaque.end(), [&](std::uint32_t a, std::uint32_t b) {
        const MeshBatch& x = pass.batches[a];
        const MeshBatch& y = pass.batches[b];
        if (x.shader != y.shader) return x.shader < y.shader;
        if (x.texture != y.texture) return std::less<const Texture*>{}(x.texture.get(), y.texture.get());
        if (x.mesh != y.mesh) return std::less<const Mesh*>{}(x.mesh.get(), y.mesh.get());
        // The index decides ties, so equal batches keep their submission order although std::sort
        // is not stable.
        return a < b;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) {
                  // Sorting order outranks distance: an item of order 1 draws after one of order 0
                  // even if it is farther away. On a full tie geometry comes before batches, since
                  // it was numbered during the pass and batches only in Finish.
                  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                  if (a.distance != b.distance) return a.distance > b.distance;
                  return a.sequence < b.sequence;
              });
    // Keys of meshes and materials gone for good pile up; start over when they dominate.
    if (_lookup.size() > 2 * _active.size() + 256) {
        _lookup.clear();
        _builders.clear();
    }
    _active.clear();
    _last = nullptr;
    // Until the next Begin, AddMesh and AddGeometry ignore what they are given.
    _pass = nullptr;
}

} // namespace engine
