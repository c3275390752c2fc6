/*
 * Judges once per LateUpdate whether the head's projected point is visible, and counts the frames
 * where it is not. The test reads cached rectangles, so LateUpdate refreshes them first when they
 * are due. hud and _hudRects are paired by index.
 */
#include "content/common/FramingWatch.h"

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace content {

bool FramingWatch::HeadInView() const {
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Transform* watched = head.Get();
    if (!camera || !watched) return true; // nothing to judge
    const engine::Vector3 p = camera->WorldToScreenPoint(watched->Position());
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A point at or nearer than the near plane fails whatever its x and y. The far edges are
    // exclusive: at width 1080, x = 1079.5 passes and 1080 fails.
    if (p.z <= camera->nearClipPlane || p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return false;
    for (std::size_t i = 0; i < hud.size(); ++i)
        if (const engine::GameObject* element = hud[i].Get();
            element && element->ActiveInHierarchy() && _hudRects[i].Contains({p.x, p.y}))
            return false;
    return true;
}

void FramingWatch::MeasureHud() {
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui) return;
    // An element with no node in this layout keeps the rectangle measured before.
    for (const engine::UiNode& node : ui->Layout(engine::UiSystem::Space::Screen)) {
        for (std::size_t i = 0; i < hud.size(); ++i)
            if (hud[i] && node.object == hud[i].Get()) _hudRects[i] = node.TargetBounds();
    }
}

void FramingWatch::LateUpdate() {
    // The age starts at 0, so the first call measures at once; after that every sixth call does.
    if (--_hudAge <= 0) {
        MeasureHud();
        _hudAge = 6;
    }
    if (!HeadInView()) ++_offScreenFrames;
}

} // namespace content
