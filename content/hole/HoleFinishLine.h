// HoleFinishLine: on the finish; the run is won when the player reaches it.
#pragma once

#include "platform/core/Component.h"

namespace content::hole {

class HoleFinishLine : public engine::Component {
public:
    /// Raises LevelFinished once the player's z reaches this object's z during a run.
    void Update() override;
};

} // namespace content::hole
