/*
 * Flattens each canvas's object tree into one list of nodes, parents before children and siblings
 * in child order. Build picks the root rectangle and matrix of a canvas, and a Walker hands both
 * down the tree, so a canvas's nodes lie next to each other in the list. Later queries apply a
 * node's matrix to its rectangle, or its inverse to a point.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

struct Walker {
    const Canvas* canvas;
    bool screenSpace;
    std::vector<UiNode>& out;

    void Emit(GameObject& go, const Rect& rect, const Matrix4x4& m) {
        UiNode node;
        node.object = &go;
        node.graphic = go.GetComponent<Graphic>();
        node.canvas = canvas;
        node.screenSpace = screenSpace;
        node.rect = rect;
        node.toTarget = m;
        // Length of a unit x step after the matrix; a turn does not change it, so scale 2 gives 2
        // at any angle.
        const Vector3 axis = m.MultiplyVector(Vector3::Right());
        node.pixelsPerUnit = axis.Magnitude();
        out.push_back(node);
    }

    void Children(const Transform& parent, const Rect& parentRect, const Matrix4x4& parentMatrix) {
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            Transform& child = parent.GetChild(i);
            GameObject& go = child.GetGameObject();
            if (!go.ActiveSelf()) continue;
            Rect rect = parentRect;
            Matrix4x4 m = parentMatrix;
            if (auto* rt = dynamic_cast<RectTransform*>(&child)) {
                rect = rt->ComputeRect(parentRect);
                const Quaternion r = rt->LocalRotation();
                const Vector3 s = rt->LocalScale();
                if (r != Quaternion::Identity() || s != Vector3::One()) {
                    const Vector3 pivot(rect.x + rect.width * rt->Pivot().x,
                                        rect.y + rect.height * rt->Pivot().y, 0);
                    // Read from the right: pivot to the origin, scale, turn, move back, then the
                    // parent's matrix. With the pivot at x = 50 and scale 2, x = 60 goes to 10,
                    // 20, then 70.
                    m = m * Matrix4x4::Translate(pivot) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s) *
                        Matrix4x4::Translate(-pivot);
                }
            }
            Emit(go, rect, m);
            Children(child, rect, m);
        }
    }
};

} // namespace

bool UiNode::Contains(Vector2 p) const {
    // Taking the point back to layout units tests a turned rectangle by its true shape, not its
    // bounds.
    const Matrix4x4 inverse = toTarget.Inverse();
    const Vector3 local = inverse.MultiplyPoint3x4(Vector3(p.x, p.y, 0));
    return rect.Contains(Vector2(local.x, local.y));
}

Rect UiNode::TargetBounds() const {
    // All four corners are needed, since after a turn any of them can be the outermost.
    const Vector3 corners[4] = {toTarget.MultiplyPoint3x4({rect.XMin(), rect.YMin(), 0}),
                                toTarget.MultiplyPoint3x4({rect.XMax(), rect.YMin(), 0}),
                                toTarget.MultiplyPoint3x4({rect.XMax(), rect.YMax(), 0}),
                                toTarget.MultiplyPoint3x4({rect.XMin(), rect.YMax(), 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void UiLayout::Build(std::span<Canvas* const> canvases, int width, int height, std::vector<UiNode>& out) {
    out.clear();
    for (Canvas* canvas : canvases) {
        GameObject& go = canvas->GetGameObject();
        const bool screen = canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        Rect root;
        Matrix4x4 m;
        if (screen) {
            const float scale = canvas->ScaleFactor(width, height);
            // Dividing by the scale here and multiplying in the matrix cancel out: 1920 pixels at
            // scale 2 are 960 units, drawn 1920 wide.
            root = Rect(0, 0, static_cast<float>(width) / scale, static_cast<float>(height) / scale);
            m = Matrix4x4::Scale(Vector3(scale, scale, 1));
        } else {
            m = go.GetTransform().LocalToWorldMatrix();
            if (auto* rt = dynamic_cast<RectTransform*>(&go.GetTransform())) {
                const Vector2 size = rt->SizeDelta(), pivot = rt->Pivot();
                // Puts the pivot at the local origin: size 200 x 100 with pivot (0.5, 0.5) starts
                // at (-100, -50).
                root = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
            } else {
                root = Rect(-0.5f, -0.5f, 1, 1);
            }
        }
        Walker walker{canvas, screen, out};
        walker.Emit(go, root, m);
        walker.Children(go.GetTransform(), root, m);
    }
}

} // namespace engine
