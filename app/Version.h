// The game's version, as a recording names it. Raise it with any change to what a session does
// with its input (the rules, the levels' layout, the bots), so that an old recording is refused
// rather than played into a different game.
#pragma once

#include <string_view>

namespace stackrun {

inline constexpr std::string_view kGameVersion = "0.9.0";

} // namespace stackrun
