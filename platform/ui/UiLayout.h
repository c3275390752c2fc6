// UiLayout: places every UI rectangle of the canvases, in draw order. Each node carries its
// rectangle (in the layout space it shares with its siblings, from RectTransform::ComputeRect
// of the parent's rectangle) and the matrix from that space to screen pixels (screen-space
// canvases, origin bottom left) or to the world (world-space canvases). A rectangle's local
// rotation and scale turn it about its pivot; plain transforms inside a canvas take their
// parent's rectangle. Inactive objects and their subtrees are left out. Needs no GPU.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Transform;

struct UiNode {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;     ///< the object's graphic, if it has one
    const Canvas* canvas = nullptr; ///< the root canvas
    bool screenSpace = true;
    Rect rect;                  ///< layout units
    Matrix4x4 toTarget;         ///< layout units to screen pixels or to world units
    float pixelsPerUnit = 1.0f; ///< screen pixels per layout unit along x (screen space)

    /// Whether a screen point (pixels) lies inside the rectangle.
    [[nodiscard]] bool Contains(Vector2 screenPoint) const;
    /// Axis-aligned bounds of the transformed rectangle (pixels for screen space).
    [[nodiscard]] Rect TargetBounds() const;
};

class UiLayout {
public:
    /// Lays out `canvases` (root canvases in draw order) for a screen of width x height pixels.
    static void Build(std::span<Canvas* const> canvases, int width, int height, std::vector<UiNode>& out);
};

} // namespace engine
