// RoadGenerator: keeps road pieces laid ahead of the player. A reset starts the window with
// two pieces from the settings' start; afterwards one piece is added whenever the player has
// gone one piece length beyond where the last one was added (at most one per frame).
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class RoadGenerator : public engine::Component {
public:
    int generationPosition = 0;   ///< z of the next piece, world units
    float playerLastPosition = 0; ///< player z at the last addition (or the reset baseline)

    /// Hands out one piece at generationPosition and moves that on by a road length.
    void Generate();
    [[nodiscard]] bool IsNeedGeneration() const;
    void OnGamePostReset();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

} // namespace Gulfway
