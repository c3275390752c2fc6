// HoleLevelFlow: the hole's level is laid by its track and obstacle generators, not from a
// level image, so the runner player's deferred map load is called off after every reset.
#pragma once

#include "platform/core/Component.h"

namespace content::hole {

class HoleLevelFlow : public engine::Component {
public:
    void OnGamePostReset();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace content::hole
