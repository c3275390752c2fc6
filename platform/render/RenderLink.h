// RenderLink: the place of a renderer, camera, light or fog in the render system's lists,
// held by the component so that disabling it unlinks it in constant time.
#pragma once

#include <cstdint>

namespace engine {

class RenderSystem;

struct RenderLink {
    RenderSystem* system = nullptr; ///< cleared by the system when it goes away first
    std::uint32_t slot = 0;
};

} // namespace engine
