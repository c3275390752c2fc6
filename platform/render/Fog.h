// Fog: linear distance fog of the scene (the first enabled one is used).
#pragma once

#include "platform/core/Color.h"
#include "platform/render/RenderListed.h"

namespace engine {

/// Linear distance fog of the scene (the first enabled one is used): objects fade to `color`
/// between `startDistance` and `endDistance` from the camera.
class Fog : public RenderListed<Fog> {
public:
    Color color{0.75f, 0.85f, 0.95f, 1.0f};
    float startDistance = 30.0f; ///< world units
    float endDistance = 120.0f;
};

extern template class RenderListed<Fog>;

} // namespace engine
