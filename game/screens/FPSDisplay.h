// FPSDisplay: a frame-time read-out in the overlay's upper right corner, "16.7 ms (60 fps)",
// from the real frame time smoothed over about ten frames.
#pragma once

#include "platform/ui/Gui.h"

namespace Gulfway {

class FPSDisplay : public engine::GuiBehaviour {
public:
    void Update() override;
    void OnGUI() override;

private:
    float deltaTime = 0; ///< smoothed real frame time, seconds
};

} // namespace Gulfway
