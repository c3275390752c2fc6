// RoadDownKiller: the volume under the road. A tower cube (layer 28) is hidden while it is
// inside and shown once it rises out, so the tower shows exactly the cubes collected.
#pragma once

#include "platform/core/Component.h"

class RoadDownKiller : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override { Show(other, false); }
    void OnTriggerExit(engine::Collider& other) override { Show(other, true); }

private:
    static void Show(engine::Collider& other, bool visible);
};
