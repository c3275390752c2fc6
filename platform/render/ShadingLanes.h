// ShadingLanes: four pixels of a row as the software backend shades them, in GCC's and Clang's
// vector types (SSE2 on x86-64, NEON on ARM, no flags beyond the baseline). A registered
// shader's CPU shading works on these, so each lane computes what its GLSL computes for one
// pixel.
#pragma once

#include <cstdint>

namespace engine {

using FloatLanes = float __attribute__((vector_size(16)));
using MaskLanes = std::int32_t __attribute__((vector_size(16))); ///< comparisons: -1 true, 0 false

/// What a mesh's fragments read, interpolated at four pixels.
struct FragmentLanes {
    FloatLanes world[3];  ///< world position
    FloatLanes normal[3]; ///< world normal, not normalised
    FloatLanes uv[2];
};

namespace lanes {

inline FloatLanes Splat(float x) {
    return FloatLanes{x, x, x, x};
}
inline FloatLanes Select(MaskLanes mask, FloatLanes yes, FloatLanes no) {
    return __builtin_bit_cast(FloatLanes, (__builtin_bit_cast(MaskLanes, yes) & mask) |
                                              (__builtin_bit_cast(MaskLanes, no) & ~mask));
}
inline FloatLanes Min(FloatLanes a, FloatLanes b) {
    return Select(b < a, b, a);
}
inline FloatLanes Max(FloatLanes a, FloatLanes b) {
    return Select(a < b, b, a);
}
/// As GLSL's clamp(x, 0.0, 1.0), except that NaN is 0.
inline FloatLanes Clamp01(FloatLanes x) {
    return Select(x > 0, Select(x < 1, x, Splat(1)), Splat(0));
}

} // namespace lanes
} // namespace engine
