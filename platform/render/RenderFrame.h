// RenderFrame: what one frame draws, as plain data the render system builds on the CPU and a
// backend turns into GPU work. Building needs no GPU, so batching and UI layout are testable
// headless.
//
// A frame holds one pass per camera (in camera depth order) and one screen-space overlay
// drawn over everything. Opaque meshes sharing mesh, shader and texture are merged into one
// instanced batch; transparent items are kept apart and sorted back to front.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Mesh.h"
#include "platform/core/Texture.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace engine {

/// Per-instance data of an instanced batch: world matrix and colour (80 bytes).
struct InstanceData {
    Matrix4x4 model;
    Color color;
};
static_assert(sizeof(InstanceData) == 80);

/// Instances of one mesh drawn with one shader and texture.
struct MeshBatch {
    MeshPtr mesh;
    ShaderId shader = ShaderKind::Lit;
    TexturePtr texture;   ///< nullptr: plain white
    MaterialPtr material; ///< source of the shader's uniforms
    bool blended = false; ///< alpha blended (transparent shaders and faded colours)
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

/// A vertex of unlit, vertex-coloured geometry (trails, UI). Positions are world units in a
/// camera pass and pixels (origin bottom left) in the overlay.
struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

/// A run of triangles of dynamic geometry drawn with one texture.
struct GeometryDraw {
    TexturePtr texture; ///< nullptr: plain white (a glyph page or a sprite otherwise)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// One entry of a pass's back-to-front transparent list.
struct TransparentItem {
    enum class Kind : std::uint8_t { Batch, Geometry } kind = Kind::Batch;
    std::uint32_t index = 0;    ///< into batches or geometry
    int sortingOrder = 0;       ///< higher draws later
    float distance = 0;         ///< from the camera, world units
    std::uint32_t sequence = 0; ///< submission order, which breaks ties
};

enum class CameraClearFlags : std::uint8_t {
    SolidColor, ///< colour and depth
    Depth,      ///< depth only (draws over the cameras before it)
    Nothing,
};

/// The directional light and ambient term of a pass.
struct LightData {
    Vector3 direction{0.3f, -0.8f, 0.5f}; ///< world direction the light travels (normalised)
    Color color = Color::White();         ///< colour times intensity
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

/// Linear distance fog of a pass.
struct FogData {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0; ///< world units from the camera
    float end = 300;
};

/// Everything one camera draws.
struct CameraPass {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor;
    LightData light;
    FogData fog;

    std::vector<InstanceData> instances;
    std::vector<MeshBatch> batches;
    std::vector<std::uint32_t> opaque; ///< indices into batches, in draw order
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<GeometryDraw> geometry;
    std::vector<TransparentItem> transparent; ///< back to front

    void Clear();
};

/// Screen-space UI geometry in pixels (origin bottom left), drawn in order.
struct OverlayList {
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<GeometryDraw> draws;

    void Clear();
    /// Appends a quad (corners counter-clockwise from the bottom left), merging it into the
    /// last draw when the texture is the same.
    void AddQuad(const TexturePtr& texture, const DynamicVertex (&corners)[4]);
    /// Appends triangles, merging as AddQuad does. Indices are relative to `vertices`.
    void AddTriangles(const TexturePtr& texture, const DynamicVertex* vertices, std::size_t vertexCount,
                      const std::uint32_t* indices, std::size_t indexCount);
};

struct RenderFrame {
    int width = 0; ///< target size, pixels
    int height = 0;
    Color backgroundColor = Color::Black(); ///< cleared first (seen when no camera clears)
    std::vector<CameraPass> cameras;        ///< only the first `cameraCount` are in use
    std::size_t cameraCount = 0;
    OverlayList overlay;

    [[nodiscard]] std::size_t CameraCount() const { return cameraCount; }
};

} // namespace engine
