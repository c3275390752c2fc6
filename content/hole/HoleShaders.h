// HoleShaders: the hole scene's own shaders. The ground is lit and cuts a round hole at
// "_HolePosition" of radius "_HoleRadius" (Gulfway::HoleMaterialUpdater writes both), so what
// falls in is seen below it; the hole's inside is unlit and "_ColorSaturation" saturates its
// colour (Gulfway::HoleIncreaser pulses it). Registering again hands out the same ids.
#pragma once

#include "platform/render/Shader.h"

namespace content::hole {

[[nodiscard]] engine::ShaderId GroundShader();
[[nodiscard]] engine::ShaderId HoleInsideShader();

} // namespace content::hole
