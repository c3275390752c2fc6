// Canvas: the root of a UI tree. A screen-space canvas covers the screen and is scaled from
// its portrait reference resolution (1080 x 1920) to the screen: one canvas unit is
// ScaleFactor() pixels and the root rectangle spans the screen in canvas units. A world-space
// canvas is placed by its object's transform; its rectangle (the RectTransform's size around
// its pivot, or 1 x 1 on a plain transform) is in the object's local units.
//
// Only graphics under an enabled canvas are drawn and hit. Canvases draw in ascending
// sortingOrder (screen-space over the 3D view; world-space inside the scene).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UiLink.h"

namespace engine {

enum class CanvasRenderMode : std::uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Canvas units of the screen the layout was made for (portrait).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// How the scale follows the screen: 0 by width, 1 by height, between a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    /// Pixels per canvas unit on a screen of width x height pixels (1 for world space).
    [[nodiscard]] float ScaleFactor(int screenWidth, int screenHeight) const;
    /// As ScaleFactor for the current screen.
    [[nodiscard]] float ScaleFactor() const;

    // Listing with the UI system.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    UiLink _link;
};

} // namespace engine
