// HoleLayers: names the template's physics layers and sets which of them meet. The hole's
// volumes (magnet, layer changer) see only obstacles still outside the hole; loose obstacles
// rest on the road and on the others; a swallowed obstacle meets nothing. Beside the cube
// pair, only pairs involving the template's own layers (8, 9, 11, 12) are touched, so the
// runner's matrix stays as it is.
#pragma once

namespace content::hole::layers {

/// Names the layers and sets the collision matrix of the current physics world.
void Apply();

} // namespace content::hole::layers
