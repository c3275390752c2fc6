// SlowMotionManager: the brief slow motion of a failed run. The time scale eases from 1 to 0.5,
// holds, and eases back to 1; a reset stops it at once. The physics step is scaled with the
// time scale so physics keeps stepping at the same real-time rate and stays smooth.
//
// Notes:
//  - The ramp is a registered sequence counted in game time (unless the object is on the "UI"
//    layer), so the ramp down and the hold are stretched by the slow motion they cause.
//  - The time scale and the physics step are process-wide; destroying the manager while it has
//    them changed (a scene load during the slow motion) puts both back, so the next scene does
//    not take the slowed step for the configured one.
#pragma once

#include "framework/Base.h"

namespace Gulfway {

class SlowMotionManager : public Torvane::Core::Base {
public:
    /// Sets the time scale and the physics step to the configured step times the scale.
    void SetTimeScale(float scale);

    void OnGamePreReset();
    void OnGameFailed();

    void Awake() override;
    void OnDestroy() override;

private:
    float initFixedDeltaTime = 0.02f; ///< the physics step as configured, read when created
    bool _timeChanged = false;        // the time scale is not 1 because of this manager
};

} // namespace Gulfway
