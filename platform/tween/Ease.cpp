/*
 * Converts between easing curves and their names through one table indexed by enum value, so its
 * entries must keep the enum's order.
 */
#include "platform/tween/Ease.h"

#include <array>

namespace engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, EaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

} // namespace

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A value cast from outside the enum gives an empty view instead of reading past the table.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // Linear search, so each lookup may compare every name.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
