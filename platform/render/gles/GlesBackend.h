// GlesBackend: draws RenderFrames with OpenGL ES 3.0 (instanced meshes, blended geometry and
// the UI overlay). It needs a current context (GlesContext) for its whole life. Meshes and
// textures are uploaded on first use and again when their version changes; GPU copies of
// meshes and textures that were freed are released. A mesh with indices out of range or a
// texture whose pixels do not match its size is logged once and drawn as nothing (mesh) or
// plain white (texture). GL errors are logged from every frame of a debug build, from the first
// frames of a release one (reading them waits for the GPU), or every frame with
// STACKRUN_GL_CHECKS set.
#pragma once

#include <memory>

#include "platform/core/Texture.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class GlesBackend final : public RenderBackend {
public:
    GlesBackend();
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    /// Whether the shaders built (false: Draw only clears).
    [[nodiscard]] bool IsReady() const;
    /// Draws into an offscreen target of width x height pixels from now on.
    void UseOffscreenTarget(int width, int height);
    /// Draws into the context's default framebuffer (a window) from now on.
    void UseDefaultTarget();
    /// The frame's place in the window's framebuffer of `windowWidth` x `windowHeight` pixels:
    /// its lower left corner at (x, y); the rest is cleared black (a portrait game letterboxed
    /// in a wider window). (0, 0) with the frame's own size by default.
    void SetDefaultTargetPlacement(int x, int y, int windowWidth, int windowHeight);

    void Draw(const RenderFrame& frame) override;
    [[nodiscard]] RenderStats LastStats() const override;
    /// Waits until the GPU has finished the frame (benchmarks).
    void Finish();
    /// The pixels of the last frame (width x height, bottom row first), or an empty texture
    /// when nothing was drawn.
    [[nodiscard]] std::shared_ptr<Texture> ReadPixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
