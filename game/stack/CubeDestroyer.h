// CubeDestroyer: destroys outright (no pool) whatever bumps into it.
#pragma once

#include "platform/core/Component.h"

class CubeDestroyer : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
