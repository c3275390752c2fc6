// CoinCube: a coin that a coin collector (layer 22) picks up by touching it. Every second
// contact is ignored (the flag alternates), and the flag is cleared whenever the coin is
// enabled again, so a coin taken from its pool starts fresh. No coin is credited here.
#pragma once

#include "platform/core/Component.h"

class CoinCube : public engine::Component {
public:
    void OnEnable() override { isInCollision = false; }
    void OnCollisionEnter(const engine::Collision& collision) override;

    [[nodiscard]] bool IsInCollision() const { return isInCollision; }

private:
    bool isInCollision = false;
};
