// RenderQueue: collects what renderers submit for one camera pass and turns it into the
// pass's batches (see RenderFrame.h). Renderers call it from Renderer::Submit; the render
// system owns it and reuses its storage from frame to frame, so a steady scene allocates
// nothing per frame.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace engine {

class RenderQueue {
public:
    /// Starts filling `pass` (cleared) seen from `pass.viewProjection` / `pass.cameraPosition`.
    void Begin(CameraPass& pass, bool instancing);
    /// Sorts and flattens what was submitted into the pass.
    void Finish();

    /// The renderer whose Submit runs next: its sorting order, and the group that keeps its
    /// transparent instances together.
    void SetCurrent(const void* group, int sortingOrder);

    /// Whether a sphere (world centre and radius) can be seen by the pass's camera.
    [[nodiscard]] bool IsVisible(Vector3 center, float radius) const;
    [[nodiscard]] Vector3 CameraPosition() const { return _pass ? _pass->cameraPosition : Vector3::Zero(); }
    /// The camera's world-to-clip matrix.
    [[nodiscard]] const Matrix4x4& ViewProjection() const;

    /// One instance of `mesh` drawn with `material` at `model`; `tint` multiplies the
    /// material colour. Fully transparent results are dropped.
    void AddMesh(const MeshPtr& mesh, const MaterialPtr& material, const Matrix4x4& model,
                 Color tint = Color::White());
    /// Unlit alpha-blended triangles (world units) with a texture; `sortPoint` places them in
    /// the back-to-front order.
    void AddGeometry(const TexturePtr& texture, std::span<const DynamicVertex> vertices,
                     std::span<const std::uint32_t> indices, Vector3 sortPoint);

    /// The colour an instance of `material` gets (its "_Color", times "_TintColor" for
    /// particle shaders).
    [[nodiscard]] static Color InstanceColor(const Material& material);
    /// Whether `material` with instance colour `color` draws in the blended pass.
    [[nodiscard]] static bool IsBlended(const Material& material, Color color);

private:
    struct Key {
        const Mesh* mesh;
        const Texture* texture;
        const void* special; // the material, for shaders that read its properties
        const void* group;   // the renderer, for blended instances
        ShaderId shader;
        bool blended;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Builder {
        Key key;
        MeshPtr mesh;
        TexturePtr texture;
        MaterialPtr material;
        int sortingOrder = 0;
        Vector3 sortPoint;      // sum of instance positions, for blended groups
        std::uint64_t pass = 0; // the pass it last collected for
        std::vector<InstanceData> instances;
    };
    Builder& Activate(Builder& b, const Key& key, const MeshPtr& mesh, const MaterialPtr& material);

    CameraPass* _pass = nullptr;
    bool _instancing = true;
    const void* _group = nullptr;
    int _sortingOrder = 0;
    Vector4 _planes[6];
    // Builders and the key map outlive passes, so a steady scene allocates nothing.
    std::deque<Builder> _builders;
    std::unordered_map<Key, Builder*, KeyHash> _lookup;
    std::deque<Builder> _loose; // one per instance when instancing is off
    std::size_t _looseUsed = 0;
    std::vector<Builder*> _active; // this pass, in first-use order
    Builder* _last = nullptr;
    std::vector<const ShaderDefinition*> _shaders; // by id, as registered when a pass began
    std::uint64_t _passNumber = 0;
};

} // namespace engine
