// Light: the scene's directional light (the first enabled one is used), shining along its
// object's forward direction, plus a flat ambient term.
#pragma once

#include "platform/core/Color.h"
#include "platform/render/RenderListed.h"

namespace engine {

class Light : public RenderListed<Light> {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

extern template class RenderListed<Light>;

} // namespace engine
