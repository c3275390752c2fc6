// BlackCube: a tile that breaks the collectible cubes that bump into it (a solid contact):
// the cube goes back to its pool and bursts in its own colour. Anything not named like a
// cube is ignored.
#pragma once

#include "platform/core/Component.h"

class BlackCube : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
