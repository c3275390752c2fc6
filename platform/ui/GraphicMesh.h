// GraphicMesh: the triangles of UI graphics (images, texts, overlay labels) in the space of
// their layout node, handed to a sink per texture (the screen overlay or a world-space pass).
// Fully transparent graphics produce nothing; texts whose font is missing produce nothing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Image;
class TextBase;
struct GuiLabel;

class UiMeshSink {
public:
    virtual ~UiMeshSink() = default;
    /// Triangles drawn with `texture` (nullptr: white), indices relative to `vertices`.
    virtual void Add(const TexturePtr& texture, std::span<const DynamicVertex> vertices,
                     std::span<const std::uint32_t> indices) = 0;
};

class GraphicMesh {
public:
    /// The node's graphic (an Image or a text), if it draws.
    void Build(const UiNode& node, UiMeshSink& sink);
    void BuildImage(const Image& image, const Rect& rect, const Matrix4x4& toTarget, UiMeshSink& sink);
    /// Text in `rect`; glyphs are rasterised at `pixelsPerUnit` screen pixels per unit.
    void BuildText(std::string_view text, const TextSettings& settings, Color color, const Rect& rect,
                   const Matrix4x4& toTarget, float pixelsPerUnit, UiMeshSink& sink);
    /// An overlay label on a screen of `screenHeight` pixels.
    void BuildLabel(const GuiLabel& label, int screenHeight, UiMeshSink& sink);

private:
    TextLayout _layout;
    std::vector<LaidGlyph> _glyphs;
    std::vector<DynamicVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace engine
