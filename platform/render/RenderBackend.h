// RenderBackend: the GPU side of rendering. The render system builds a RenderFrame on the
// CPU and hands it to a backend (the OpenGL ES one in render/gles/); without a backend
// nothing is drawn and no GPU is touched.
#pragma once

#include <cstdint>

#include "platform/render/RenderFrame.h"

namespace engine {

/// What the last drawn frame cost.
struct RenderStats {
    std::uint32_t drawCalls = 0;
    std::uint32_t instances = 0; ///< mesh instances drawn
    std::uint32_t triangles = 0;
    std::uint32_t batches = 0; ///< mesh batches (opaque and transparent)
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws `frame` into the backend's current target (frame.width x frame.height pixels).
    virtual void Draw(const RenderFrame& frame) = 0;
    /// Counts of the last Draw.
    [[nodiscard]] virtual RenderStats LastStats() const = 0;
};

} // namespace engine
