// FloatText: the shortest decimal text that reads back as the same float. The map loader keys
// separators and wall stacks by it and the projectiles look the same keys up.
#pragma once

#include <string>

namespace runner {

/// "-1.5", "37"; negative zero reads "0".
[[nodiscard]] std::string FloatText(float value);

} // namespace runner
