// OverlaySource: what the UI layer gives the render system each frame (it registers itself
// as the runtime's OverlaySource service): world-space canvases for every camera pass and the
// screen-space overlay drawn over all cameras.
#pragma once

#include "platform/render/RenderFrame.h"

namespace engine {

class RenderQueue;

class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    /// Adds world-space UI to a camera pass whose camera sees the layers in `cullingMask`.
    virtual void SubmitWorld(RenderQueue& queue, std::uint32_t cullingMask) = 0;
    /// Fills `overlay` for a target of `width` x `height` pixels.
    virtual void BuildOverlay(OverlayList& overlay, int width, int height) = 0;
};

} // namespace engine
