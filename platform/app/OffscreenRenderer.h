// OffscreenRenderer: renders a runtime's scene into an offscreen target and reads the pixels
// back, for screenshots, screenshot tests and benchmarks. The GL context is made on first use
// (SDL's offscreen video driver serves when there is no display), so runs that never render
// never touch the GPU.
#pragma once

#include <memory>

#include "platform/core/Texture.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class GlesContext;
class GlesBackend;

class OffscreenRenderer {
public:
    /// A target of width x height pixels (at least 1 x 1).
    OffscreenRenderer(int width = 540, int height = 960);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Creates the context and backend if needed; false (logged once) when that fails.
    [[nodiscard]] bool Open();
    [[nodiscard]] bool IsOpen() const { return _backend != nullptr; }
    /// A new target size for the next draws (at least 1 x 1); the context is kept.
    void Resize(int width, int height);
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    /// Draws `system`'s current scene and returns the pixels (bottom row first); nullptr when
    /// no context can be made.
    [[nodiscard]] std::shared_ptr<Texture> Render(RenderSystem& system);
    /// Draws without reading back; with `wait`, returns when the GPU has finished.
    void Draw(RenderSystem& system, bool wait);
    /// Counts of the last draw.
    [[nodiscard]] RenderStats Stats() const;

private:
    int _width;
    int _height;
    bool _failed = false;
    std::unique_ptr<GlesContext> _context;
    std::unique_ptr<GlesBackend> _backend;
};

} // namespace engine
