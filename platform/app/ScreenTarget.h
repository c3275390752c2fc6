// ScreenTarget: the GL backend that draws a window's or a page's default framebuffer, set as the
// backend of the runtime's render system (or of one of its own when the app made none) and taken
// off it again before it goes. The GL context must be current while it is made and destroyed.
#pragma once

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gles/GlesBackend.h"

namespace engine {

class ScreenTarget {
public:
    explicit ScreenTarget(Runtime& runtime);
    /// Draws with `backend`, made beforehand (on a thread that has since let its context go).
    ScreenTarget(Runtime& runtime, std::unique_ptr<GlesBackend> backend);
    ~ScreenTarget();
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

    [[nodiscard]] GlesBackend& Backend() { return *_backend; }
    /// Hidden, nothing is drawn (a minimised window has nothing to show).
    void SetShown(bool shown);

private:
    std::unique_ptr<GlesBackend> _backend;
    std::unique_ptr<RenderSystem> _ownRender;
    RenderSystem* _render = nullptr;
};

} // namespace engine
