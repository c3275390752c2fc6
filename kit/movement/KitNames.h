// KitNames: the names the movement kit and its scene content share: the character's tag and
// the animator parameters the kit drives.
#pragma once

#include <string_view>

namespace Gulfway::KitNames {

/// Tag of the character's scene object; pickups and zones act only on it.
inline constexpr std::string_view PlayerTag = "Player";

/// Animator parameters on the character (bools "Running", "Grounded", "Carrying"; triggers
/// "Jump", "Dash") and on a jumping platform (trigger "In").
inline constexpr std::string_view Running = "Running";
inline constexpr std::string_view Grounded = "Grounded";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Dash = "Dash";
inline constexpr std::string_view Carrying = "Carrying";
inline constexpr std::string_view In = "In";

} // namespace Gulfway::KitNames
