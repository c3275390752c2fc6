// HoleLayers: names the template's physics layers and sets which of them meet. The hole's
// volumes (magnet, layer changer) see only obstacles still outside the hole; loose obstacles
// rest on the road and on the others; a swallowed obstacle meets nothing; pooled obstacles
// (on the cube layer) touch neither one another nor the road.
#pragma once

namespace content::hole::layers {

/// Names the scene's layers and sets the collision matrix of the current physics world.
void Apply();

} // namespace content::hole::layers
