// Ease: the standard easing curves of the tween engine, by enum and by name.
//
// Each curve maps normalised time 0..1 to progress, with f(0) = 0 and f(1) = 1; Back and
// Elastic overshoot in between. Formulas are the usual Penner family (Back overshoot 1.70158).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Progress of `ease` at normalised time `t` (0..1; values outside are not clamped).
[[nodiscard]] float Evaluate(Ease ease, float t);

/// The curve's standard name ("OutQuad").
[[nodiscard]] std::string_view EaseName(Ease ease);
/// The curve of that exact name, or nothing (names are case-sensitive).
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine
