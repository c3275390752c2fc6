// CoinCatch: on the pooled coin obstacle; falling into the hole banks its coins.
#pragma once

#include "platform/core/Component.h"

namespace content::hole {

/// Coins banked per swallowed coin obstacle.
inline constexpr int CoinValue = 10;

class CoinCatch : public engine::Component {
public:
    /// Each retrieval activates the coin again: it can be banked once per retrieval.
    void OnEnable() override { _banked = false; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _banked = false;
};

} // namespace content::hole
