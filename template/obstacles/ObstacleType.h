// ObstacleType: which element pool a data-described obstacle comes from.
#pragma once

#include <cstdint>

namespace Gulfway {

enum class ObstacleType : std::int32_t {
    Cube = 0,
    Black = 1,
    Coin = 2,
};

} // namespace Gulfway
