// Road: one pooled piece of the template's track. While handed out it goes back to its pool
// at the next reset, or as soon as the player is more than two piece lengths past its start.
#pragma once

#include "framework/PoolableElement.h"

namespace Gulfway {

class Road : public Torvane::Pool::PoolableElement {
public:
    void Subscribe() override;
    void Unsubscribe() override;
    /// Still handed out when the process ends: leaves the reset event.
    void OnDestroy() override;
    void OnGamePreReset();

    void Update() override;

private:
    bool _subscribed = false;
};

} // namespace Gulfway
