// Ease: the standard easing curves of the tween engine, by enum and by name.
//
// Each curve maps normalised time 0..1 to progress, with f(0) = 0 and f(1) = 1; Back and
// Elastic overshoot in between. Formulas are the usual Penner family (Back overshoot 1.70158).
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Mathf.h"

namespace engine {

// clang-format off: the curves in their families
enum class Ease : std::uint8_t {
    // Values run from 0 without gaps and index the name table in Ease.cpp. A new curve needs a
    // name at the same position there, and the last enumerator must stay the one EaseCount is
    // computed from.
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
// clang-format on

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace detail {
// Makes InBack dip to about -0.1 before it rises.
inline constexpr float kBack = 1.70158f;
// The larger value doubles the dip to about 0.2, which InOutBack halves again, so its overshoot is
// also about 0.1.
inline constexpr float kBackInOut = kBack * 1.525f;
// One sine period is 3 units of 10t, or 0.3 of the tween's time.
inline constexpr float kElastic = 2.0f * Mathf::PI / 3.0f;
// One sine period is 4.5 units of 20t, or 0.225 of the tween's time.
inline constexpr float kElasticInOut = 2.0f * Mathf::PI / 4.5f;

// Four parabolas that meet at height 1, with joins at t = 0.364, 0.727 and 0.909. Since n equals d
// squared, the first arc reaches exactly 1 at t = 1/d.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to be relative to the arc's lowest point. At either end it is 0.5/d away, which
        // adds 0.25 to 0.75 and so joins its neighbours at 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // At t = 1 the distance left is 0.125/d, giving 0.015625 + 0.984375 = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float Pow2(float e) {
    return std::exp2(e);
}
} // namespace detail

/// Progress of `ease` at normalised time `t` (0..1; values outside are not clamped). Inline:
/// the tween update evaluates one curve per running tween.
[[nodiscard]] inline float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * Mathf::PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        // This is 1 - (1 - t)^2 multiplied out; t = 0.5 gives 0.75.
        return t * (2.0f - t);
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        // u falls from 1 to 0 over the second half, which mirrors the first: t = 0.75 gives u =
        // 0.5 and 0.875, which is 1 minus the 0.125 at t = 0.25. The higher powers below use the
        // same u.
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u / 2.0f;
    }
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        // The factor makes this half end at 0.5 (4 * 0.125); the quartic and quintic need 8 and 16
        // for the same reason.
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u * u / 2.0f;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u * u * u / 2.0f;
    }
    // Expo is pinned at both ends: the raw formula misses 0 and 1 by about 0.001.
    case Ease::InExpo:
        return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : detail::Pow2(10.0f * t - 10.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : 1.0f - detail::Pow2(-10.0f * t));
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // Both branches give 0.5 at the middle: 2^0 / 2 and (2 - 2^0) / 2.
        return t < 0.5f ? detail::Pow2(20.0f * t - 10.0f) / 2.0f
                        : (2.0f - detail::Pow2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        // Max keeps the root's argument from going negative when t lies outside 0..1, which would
        // give NaN.
        return 1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
        return std::sqrt(Mathf::Max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc: {
        if (t < 0.5f) return (1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f;
        const float u = -2.0f * t + 2.0f;
        return (std::sqrt(Mathf::Max(0.0f, 1.0f - u * u)) + 1.0f) / 2.0f;
    }
    case Ease::InBack:
        return (detail::kBack + 1.0f) * t * t * t - detail::kBack * t * t;
    case Ease::OutBack: {
        // Equals 1 - InBack(1 - t), with u running from -1 to 0.
        const float u = t - 1.0f;
        return 1.0f + (detail::kBack + 1.0f) * u * u * u + detail::kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f)
            return (4.0f * t * t * ((detail::kBackInOut + 1.0f) * 2.0f * t - detail::kBackInOut)) / 2.0f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((detail::kBackInOut + 1.0f) * u + detail::kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
        // Without this the raw formula would start at about -0.0005 instead of 0.
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return -detail::Pow2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * detail::kElastic);
    case Ease::OutElastic:
        if (t <= 0.0f) return 0.0f;
        // The raw formula would end at about 1.0005.
        if (t >= 1.0f) return 1.0f;
        return detail::Pow2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * detail::kElastic) + 1.0f;
    case Ease::InOutElastic:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // At t = 0.5 the sine is -1 in both branches, so each gives 0.5 and the halves join.
        if (t < 0.5f)
            return -(detail::Pow2(20.0f * t - 10.0f) *
                     std::sin((20.0f * t - 11.125f) * detail::kElasticInOut)) /
                   2.0f;
        return detail::Pow2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * detail::kElasticInOut) /
                   2.0f +
               1.0f;
    case Ease::InBounce:
        return 1.0f - detail::OutBounce(1.0f - t);
    case Ease::OutBounce:
        return detail::OutBounce(t);
    case Ease::InOutBounce:
        // Each half is a full bounce at double speed and half height, the first one mirrored.
        return t < 0.5f ? (1.0f - detail::OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + detail::OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

/// The curve's standard name ("OutQuad").
[[nodiscard]] std::string_view EaseName(Ease ease);
/// The curve of that exact name, or nothing (names are case-sensitive).
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine
