/*
 * Computes a canvas's pixel scale and lists the canvas with the UI system on enable.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const float refW = std::max(1.0f, referenceResolution.x), refH = std::max(1.0f, referenceResolution.y);
    // Blending logarithms averages the ratios geometrically: 2160 x 1920 with match 0.5 blends 1
    // and 0 to 0.5, a scale of about 1.41.
    const float logW = std::log2(static_cast<float>(std::max(1, screenWidth)) / refW);
    const float logH = std::log2(static_cast<float>(std::max(1, screenHeight)) / refH);
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(Screen::Width(), Screen::Height());
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Register(*this);
}

void Canvas::OnDisable() {
    // Goes through the stored link, not UiSystem::Find, and does nothing when it is unset.
    if (_link.system) _link.system->Unregister(*this);
}

} // namespace engine
