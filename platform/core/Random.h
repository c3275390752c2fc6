// Random: the engine's seeded generator (xoshiro128**), process-wide, so a run is repeatable
// from its seed on every platform.
#pragma once

#include <cstdint>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    [[nodiscard]] static float Value();
    [[nodiscard]] static Vector3 InsideUnitSphere();
    [[nodiscard]] static Vector2 InsideUnitCircle();
    [[nodiscard]] static Vector3 OnUnitSphere();
    /// Raw 32 random bits.
    [[nodiscard]] static std::uint32_t NextUInt();
};

} // namespace engine
