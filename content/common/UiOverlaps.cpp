/*
 * Finds overlapping UI elements in two passes over one layout: Sample first gathers the screen
 * bounds of what is drawn, then tests the gathered elements pair by pair and passes real overlaps
 * to Note. The gathered list is rebuilt on every sample, while the noted pairs last as long as the
 * object, so repeated samples add up to one report.
 */
#include "content/common/UiOverlaps.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace content {
namespace {

constexpr float kSlack = 1.0f; // pixels of shared edge that are not an overlap

// Inner may stick out by up to a pixel on a side and still count as held, so rounding does not
// turn a snug label into an overlap.
bool Holds(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.XMin() >= outer.XMin() - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMin() >= outer.YMin() - kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

// The shared span must exceed the slack on both axes: 0 to 100 against 99.5 to 200 shares 0.5 and
// does not count. Apart, the span is negative.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin()) > kSlack &&
           std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin()) > kSlack;
}

// The walk starts at the parent, so an object is not its own ancestor.
bool IsAncestor(const engine::GameObject& above, const engine::GameObject& below) {
    for (const engine::Transform* t = below.GetTransform().Parent(); t; t = t->Parent())
        if (&t->GetGameObject() == &above) return true;
    return false;
}

// The rectangle `local` (layout units of the node) in screen pixels.
engine::Rect ToScreen(const engine::UiNode& node, const engine::Rect& local) {
    // Works on a copy of the node, so the node's own mapping to the screen applies to the smaller
    // rectangle and the layout stays as it was.
    engine::UiNode moved = node;
    moved.rect = local;
    return moved.TargetBounds();
}

} // namespace

std::string UiOverlaps::PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path.insert(0, t->GetGameObject().Name() + "/");
    return path;
}

void UiOverlaps::Sample(engine::UiSystem& ui, int width, int height) {
    _shown.clear();
    for (const engine::UiNode& node : ui.Layout(width, height, engine::UiSystem::Space::Screen)) {
        const engine::Graphic* graphic = node.graphic;
        if (!graphic || !graphic->Enabled() || graphic->GetColor().a <= 0.0f) continue;
        if (const auto* text = dynamic_cast<const engine::TextBase*>(graphic)) {
            const engine::TextSettings settings{text->fontSize, text->alignment, text->bold,
                                                text->IsRich(), text->wrap,      text->lineSpacing};
            _layout.Layout(text->GetText(), settings, node.rect.Size(), _glyphs);
            bool any = false;
            engine::Rect ink;
            for (const engine::LaidGlyph& g : _glyphs) {
                // Spaces draw nothing, so a text of spaces alone leaves no ink and is skipped
                // below.
                if (g.codepoint == U' ') continue;
                // The em box of the glyph: its advance is about half an em, ascent 0.8, descent 0.2.
                const engine::Rect box(g.pen.x, g.pen.y - 0.2f * g.size, 0.55f * g.size, g.size);
                if (!any) {
                    ink = box;
                    any = true;
                } else {
                    // Both corners are worked out before ink is replaced, since each depends on
                    // its old edges.
                    const float x0 = std::min(ink.XMin(), box.XMin()), y0 = std::min(ink.YMin(), box.YMin());
                    const float x1 = std::max(ink.XMax(), box.XMax()), y1 = std::max(ink.YMax(), box.YMax());
                    ink = engine::Rect(x0, y0, x1 - x0, y1 - y0);
                }
            }
            if (!any) continue; // nothing drawn (or no font to measure with)
            // Glyph positions are relative to the node's rectangle, so its origin is added before
            // the mapping to the screen.
            ink.x += node.rect.x;
            ink.y += node.rect.y;
            _shown.push_back({node.object, ToScreen(node, ink), text});
        } else if (dynamic_cast<const engine::Image*>(graphic)) {
            _shown.push_back({node.object, node.TargetBounds()});
        }
    }
    for (std::size_t i = 0; i < _shown.size(); ++i)
        for (std::size_t j = i + 1; j < _shown.size(); ++j) {
            const Shown& a = _shown[i];
            const Shown& b = _shown[j];
            if (!Overlap(a.bounds, b.bounds) || Holds(a.bounds, b.bounds) || Holds(b.bounds, a.bounds))
                continue;
            if (a.text && b.text && a.text->GetText() == b.text->GetText()) continue;
            if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object)) continue;
            Note(*a.object, *b.object);
        }
}

// Repeats are dropped twice. The object check, in either order, comes first and saves building
// paths. The names are then sorted, so "A & B" and "B & A" become one entry, and different objects
// with the same paths are listed once.
void UiOverlaps::Note(engine::GameObject& a, engine::GameObject& b) {
    for (const auto& [x, y] : _seen)
        if ((x.Get() == &a && y.Get() == &b) || (x.Get() == &b && y.Get() == &a)) return;
    _seen.emplace_back(engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b));
    std::string one = PathOf(a), other = PathOf(b);
    if (other < one) std::swap(one, other);
    std::string pair = one + " & " + other;
    if (std::find(_pairs.begin(), _pairs.end(), pair) == _pairs.end()) _pairs.push_back(std::move(pair));
}

} // namespace content
