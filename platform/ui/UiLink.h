// UiLink: the place of a canvas or an immediate-mode GUI behaviour in the UI system's lists,
// held by the component so that unlisting takes constant time.
#pragma once

#include <cstdint>

namespace engine {

class UiSystem;

struct UiLink {
    UiSystem* system = nullptr; ///< cleared by the system when it goes away first
    std::uint32_t slot = 0;
};

} // namespace engine
