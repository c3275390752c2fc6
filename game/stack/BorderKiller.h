// BorderKiller: a volume along the road's edge. Tiles that reach it (cubes, layer 15, and
// other breakable tiles, layer 17) burst and go back to their pools; the hole's magnet
// (layer 8) reaching it ends the run with the player put at the magnet.
#pragma once

#include "platform/core/Component.h"

class BorderKiller : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
