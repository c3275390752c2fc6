/*
 * Converts images, text and overlay labels into textured triangles and passes them to a sink.
 * Build picks the path by the graphic's type, BuildLabel converts a label to the same form as
 * text, and both text routes meet in BuildText, which lays out glyphs and bakes them through Font.
 * Vertices are transformed here, so the sink receives them in target space. The member buffers are
 * scratch reused between calls, and newly baked glyph pixels still need a Font::Flush from
 * elsewhere before drawing.
 */
#include "platform/ui/GraphicMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2; Quad must list its corners in
// order around the rectangle.
constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
constexpr int kWorldPixelSize = 64; // glyph raster size for world-space text

DynamicVertex Vertex(const Matrix4x4& m, float x, float y, float u, float v, Color32 c) {
    return {m.MultiplyPoint3x4(Vector3(x, y, 0)), Vector2(u, v), c};
}

void Quad(UiMeshSink& sink, const TexturePtr& texture, const Matrix4x4& m, const Rect& r, const Rect& uv,
          Color32 c) {
    const DynamicVertex q[4] = {Vertex(m, r.XMin(), r.YMin(), uv.XMin(), uv.YMin(), c),
                                Vertex(m, r.XMax(), r.YMin(), uv.XMax(), uv.YMin(), c),
                                Vertex(m, r.XMax(), r.YMax(), uv.XMax(), uv.YMax(), c),
                                Vertex(m, r.XMin(), r.YMax(), uv.XMin(), uv.YMax(), c)};
    sink.Add(texture, q, kQuad);
}

// The point where a ray from the rectangle's centre at `angle` (radians) meets its edge.
Vector2 EdgePoint(const Rect& r, float angle) {
    const Vector2 c = r.Center();
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // A ray parallel to a pair of sides never meets them, so its distance becomes huge and the
    // other pair wins. In a 100 by 50 rectangle at angle 0, tx = 50 is chosen and the point lies
    // on the right edge.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

void GraphicMesh::Build(const UiNode& node, UiMeshSink& sink) {
    const Graphic* graphic = node.graphic;
    if (!graphic || !graphic->Enabled()) return;
    if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        BuildImage(*image, node.rect, node.toTarget, sink);
    } else if (const auto* text = dynamic_cast<const TextBase*>(graphic)) {
        const TextSettings settings{text->fontSize, text->alignment, text->bold,
                                    text->IsRich(), text->wrap,      text->lineSpacing};
        // Zero stands for no known pixel scale and makes BuildText use the fixed world raster
        // size.
        BuildText(text->GetText(), settings, text->GetColor(), node.rect, node.toTarget,
                  node.screenSpace ? node.pixelsPerUnit : 0.0f, sink);
    }
}

void GraphicMesh::BuildImage(const Image& image, const Rect& rectIn, const Matrix4x4& m, UiMeshSink& sink) {
    const Color color = image.GetColor();
    if (color.a <= 0.0f) return;
    Rect r = rectIn;
    if (image.preserveAspect && image.sprite && image.sprite->Width() > 0 && image.sprite->Height() > 0 &&
        r.width > 0 && r.height > 0) {
        const float spriteAspect =
            static_cast<float>(image.sprite->Width()) / static_cast<float>(image.sprite->Height());
        const Vector2 c = r.Center();
        // Shrinks whichever side is too long. A 2:1 sprite in a 100 by 100 rectangle keeps the
        // width and gets height 50; restoring the centre afterwards leaves equal gaps above and
        // below.
        if (r.width / r.height > spriteAspect)
            r.width = r.height * spriteAspect;
        else
            r.height = r.width / spriteAspect;
        r.SetCenter(c);
    }
    const Color32 c = color.ToColor32();
    const float fill = image.type == ImageType::Filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    if (image.type != ImageType::Filled || fill >= 1.0f) {
        Quad(sink, image.sprite, m, r, Rect(0, 0, 1, 1), c);
        return;
    }
    switch (image.fillMethod) {
    case FillMethod::Horizontal: {
        const bool fromRight = image.fillOrigin == 1;
        // Rectangle and texture coordinates are cut alike, so the sprite is cropped, not squeezed.
        // Filling 0.25 of a width of 200 from the right draws the last 50 units with u from 0.75
        // to 1.
        const Rect part(fromRight ? r.XMax() - r.width * fill : r.x, r.y, r.width * fill, r.height);
        Quad(sink, image.sprite, m, part, Rect(fromRight ? 1 - fill : 0, 0, fill, 1), c);
        return;
    }
    case FillMethod::Vertical: {
        const bool fromTop = image.fillOrigin == 1;
        const Rect part(r.x, fromTop ? r.YMax() - r.height * fill : r.y, r.width, r.height * fill);
        Quad(sink, image.sprite, m, part, Rect(0, fromTop ? 1 - fill : 0, 1, fill), c);
        return;
    }
    case FillMethod::Radial360: {
        // Clockwise from the origin side: 0 bottom, 1 right, 2 top, 3 left.
        static constexpr float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        const float start = starts[std::clamp(image.fillOrigin, 0, 3)] * Mathf::Deg2Rad;
        const float sweep = 2.0f * Mathf::PI * fill;
        // A full turn uses 96 slices and a quarter turn 24, so slices span at most 3.75 degrees.
        const int steps = std::max(1, static_cast<int>(std::ceil(96.0f * fill)));
        auto uvOf = [&](Vector2 p) {
            // Texture coordinates follow the point's place in the rectangle, which keeps the
            // sprite still while the fill grows. The guards avoid dividing by an empty side.
            return Vector2(r.width > 0 ? (p.x - r.x) / r.width : 0,
                           r.height > 0 ? (p.y - r.y) / r.height : 0);
        };
        _vertices.clear();
        _indices.clear();
        const Vector2 centre = r.Center();
        _vertices.push_back(Vertex(m, centre.x, centre.y, 0.5f, 0.5f, c));
        for (int i = 0; i <= steps; ++i) {
            // Subtracting the sweep turns clockwise because y points up.
            const Vector2 p = EdgePoint(r, start - sweep * static_cast<float>(i) / static_cast<float>(steps));
            const Vector2 uv = uvOf(p);
            _vertices.push_back(Vertex(m, p.x, p.y, uv.x, uv.y, c));
            // Vertex 0 is the centre and edge point i is vertex i + 1, so each slice joins the
            // centre to the previous and current points. The first point has no previous one and
            // adds no triangle.
            if (i > 0)
                for (std::uint32_t k : {0u, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)})
                    _indices.push_back(k);
        }
        sink.Add(image.sprite, _vertices, _indices);
        return;
    }
    }
}

void GraphicMesh::BuildText(std::string_view text, const TextSettings& settings, Color color,
                            const Rect& rect, const Matrix4x4& m, float pixelsPerUnit, UiMeshSink& sink) {
    if (color.a <= 0.0f || text.empty()) return;
    _layout.Layout(text, settings, rect.Size(), _glyphs);
    for (const LaidGlyph& g : _glyphs) {
        Font* font = Font::Default(g.bold);
        // A missing bold font falls back to the regular one; without either, the text is dropped.
        if (!font) font = Font::Default(false);
        if (!font) return;
        const int px = pixelsPerUnit > 0
                           ? std::clamp(static_cast<int>(std::lround(g.size * pixelsPerUnit)), 1, 256)
                           : kWorldPixelSize;
        const Font::Glyph glyph = font->GetGlyph(g.codepoint, px);
        if (glyph.page < 0) continue;
        // Converts raster pixels back to layout units: size 20 at 1.5 pixels per unit is baked at
        // 30 pixels, and k = 20 / 30 returns it to size 20.
        const float k = g.size / static_cast<float>(px);
        const Rect quad(rect.x + g.pen.x + glyph.left * k, rect.y + g.pen.y + glyph.bottom * k,
                        glyph.width * k, glyph.height * k);
        // A glyph's own colour replaces the text's colour, but its alpha is still multiplied by
        // it, so fading the whole text fades coloured parts too.
        const Color c = g.hasColor ? Color(g.color.r, g.color.g, g.color.b, g.color.a * color.a) : color;
        // The page is looked up straight after GetGlyph, since a later glyph may clear the atlas
        // and make this page number stale.
        Quad(sink, font->Page(glyph.page), m, quad, Rect::MinMaxRect(glyph.u0, glyph.v0, glyph.u1, glyph.v1),
             c.ToColor32());
    }
}

void GraphicMesh::BuildLabel(const GuiLabel& label, int screenHeight, UiMeshSink& sink) {
    const GuiStyle& s = label.style;
    // Flips from a top-left to a bottom-left origin: on a 1080 pixel screen, a label at y = 10
    // with height 30 starts at 1040.
    const Rect r(label.rect.x, static_cast<float>(screenHeight) - label.rect.y - label.rect.height,
                 label.rect.width, label.rect.height);
    const TextSettings settings{
        static_cast<float>(std::max(1, s.fontSize)), s.alignment, s.bold, false, s.wordWrap, 1.0f};
    BuildText(label.text, settings, s.textColor, r, Matrix4x4::Identity(), 1.0f, sink);
}

} // namespace engine
