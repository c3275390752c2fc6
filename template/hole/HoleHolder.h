// HoleHolder: keeps the hole a fixed distance along z from the player (x and y untouched).
#pragma once

#include "framework/Base.h"

namespace Gulfway {

class HoleHolder : public Torvane::Core::Base {
public:
    float playerOffsetZ = 0; ///< world units ahead of the player (negative: behind)

    void Update() override;
};

} // namespace Gulfway
