// SoftwareBackend: draws RenderFrames on the CPU, into pixels of its own, with the shading of the
// GLES backend's programs (light, fog, sprites, and each shader's own code as its definition gives
// it for the CPU, Shader.h) and its states (depth test, back faces culled, alpha blending, the overlay on
// top). Pictures taken while a headless game plays need no GL driver this way: a software GL driver maps
// about 100 MB into the process and takes tens of milliseconds to start.
//
// Draw only captures the frame: it copies what the frame draws (meshes and textures only when
// their version changed since the last capture), so the scene may change as soon as it returns.
// The picture is drawn by TakePixels on the caller's thread, or by the Drawing that TakeDrawing
// hands over, on whatever thread calls it, while the game goes on. Rows are drawn in bands that
// a few threads take in turn.
//
// Meshes with indices out of range are drawn as nothing and textures whose pixels do not match
// their size as plain white, each logged once, as the GLES backend does.
//
// Depth is kept as floats unless SetDepthBuffer asks for a fixed-point buffer of 16 or 24 bits,
// as a phone's GPU keeps it: each fragment's window depth goes to the nearest of 2^N - 1 steps
// before the test and the store, so surfaces closer than a step tie and the later one drawn
// wins. A test that must see what such a buffer shows (surfaces flickering through each other)
// draws the same frame both ways and compares.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>

#include "platform/core/Texture.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"

namespace engine {

class SoftwareBackend final : public RenderBackend {
public:
    /// Draws a captured frame: a new picture at each call, on the calling thread and up to the
    /// backend's thread count less one helpers. Safe on any thread; it holds its own copies.
    using Drawing = std::function<std::shared_ptr<Texture>()>;

    /// A target of width x height pixels (at least 1 x 1), drawn by `threads` threads; 0 = one a
    /// core this process may run on, up to MaxThreads.
    explicit SoftwareBackend(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight,
                             int threads = 0);
    ~SoftwareBackend() override;
    SoftwareBackend(const SoftwareBackend&) = delete;
    SoftwareBackend& operator=(const SoftwareBackend&) = delete;

    static constexpr int MaxThreads = 8;
    /// Threads for drawing beside a thread that keeps its own core busy (a game's): one a core
    /// this process may run on but that one, at least 1, up to MaxThreads.
    [[nodiscard]] static int SpareThreads();

    /// How the depth buffer keeps a fragment's window depth.
    enum class DepthBuffer : std::uint8_t { Float, Fixed16, Fixed24 };
    /// For the next captures; Float until set.
    void SetDepthBuffer(DepthBuffer depth) { _depthBuffer = depth; }
    [[nodiscard]] DepthBuffer GetDepthBuffer() const { return _depthBuffer; }

    /// A new target size for the next captures (at least 1 x 1).
    void Resize(int width, int height);
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    /// Captures `frame` at the target size (whatever frame.width and frame.height say).
    void Draw(const RenderFrame& frame) override;
    [[nodiscard]] RenderStats LastStats() const override { return _stats; }
    /// The last captured frame drawn now (bottom row first), handed over: an empty texture
    /// before the first Draw and until the next one.
    [[nodiscard]] std::shared_ptr<Texture> TakePixels();
    /// The last captured frame to draw later, handed over as TakePixels hands the pixels; its
    /// picture is an empty texture when nothing was captured.
    [[nodiscard]] Drawing TakeDrawing();

    struct Frame;  // a captured frame
    struct Copies; // the meshes' and textures' copies, kept while they stay unchanged

private:
    int _width;
    int _height;
    int _threads;
    DepthBuffer _depthBuffer = DepthBuffer::Float;
    std::shared_ptr<const Frame> _captured; // until taken
    std::unique_ptr<Copies> _copies;
    RenderStats _stats;
    std::unordered_set<const void*> _reported; // broken meshes and textures logged once
};

} // namespace engine
