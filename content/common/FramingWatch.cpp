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
    if (p.z <= camera->nearClipPlane || p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return false;
    engine::UiSystem* ui = engine::UiSystem::Find();
    if (!ui) return true;
    for (const engine::UiNode& node : ui->Layout()) { // laid out only while active
        if (!node.screenSpace) continue;
        for (const auto& element : hud)
            if (element && node.object == element.Get() && node.TargetBounds().Contains({p.x, p.y}))
                return false;
    }
    return true;
}

void FramingWatch::LateUpdate() {
    if (!HeadInView()) ++_offScreenFrames;
}

} // namespace content
