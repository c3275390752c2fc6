// Light: the scene's directional light (the first enabled one is used), shining along its
// object's forward direction, plus a flat ambient term.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/RenderLink.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};

    // Listing with the render system.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderLink _link;
};

} // namespace engine
