// AnalyticsEvent: one report to the analytics service (a name and flat properties), with the
// time and session the service stamps on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;

/// Room an event kept for refilling is given up front, so a game report fits without
/// allocating: its properties, and each of its texts (a timestamp is 24, a session 32).
inline constexpr std::size_t AnalyticsPropertyRoom = 4;
inline constexpr std::size_t AnalyticsTextRoom = 32;

struct AnalyticsEvent {
    std::string name;                                               ///< "game_started", "game_finished"
    std::vector<std::pair<std::string, AnalyticsValue>> properties; ///< in the order given
    std::string timestamp; ///< UTC, ISO 8601 with milliseconds; set by the service
    std::string session;   ///< the service's session id; set by the service

    /// The property `key`, or nullptr.
    [[nodiscard]] const AnalyticsValue* Find(std::string_view key) const {
        for (const auto& [k, v] : properties)
            if (k == key) return &v;
        return nullptr;
    }
};

} // namespace engine
