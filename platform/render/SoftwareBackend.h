// SoftwareBackend: draws RenderFrames on the CPU, into pixels of its own, with the shading of the
// GLES backend's programs (light, fog, the hole's cut and saturation, the gradient, sprites) and
// its states (depth test, back faces culled, alpha blending, the overlay on top). Pictures taken
// while a headless game plays need no GL driver this way: a software GL driver maps about 100 MB
// into the process and takes tens of milliseconds to start. Rows are split among a few threads
// for each Draw; every thread has returned before Draw does, so the frame's meshes, textures and
// materials are only read while the caller waits.
//
// Meshes with indices out of range are drawn as nothing and textures whose pixels do not match
// their size as plain white, each logged once, as the GLES backend does.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Texture.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class SoftwareBackend final : public RenderBackend {
public:
    /// A target of width x height pixels (at least 1 x 1), drawn by `threads` threads; 0 = one a
    /// core, up to MaxThreads.
    explicit SoftwareBackend(int width = 540, int height = 960, int threads = 0);

    static constexpr int MaxThreads = 8;

    /// A new target size for the next draws (at least 1 x 1).
    void Resize(int width, int height);
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    /// Draws `frame` into the target (whatever frame.width and frame.height say).
    void Draw(const RenderFrame& frame) override;
    [[nodiscard]] RenderStats LastStats() const override { return _stats; }
    /// The pixels of the last frame (bottom row first), handed over: an empty texture before the
    /// first Draw and until the next one.
    [[nodiscard]] std::shared_ptr<Texture> TakePixels();

private:
    int _width;
    int _height;
    int _threads;
    std::vector<Color32> _color; // the last frame's, until taken
    RenderStats _stats;
    std::unordered_set<const void*> _reported; // broken meshes and textures logged once
};

} // namespace engine
