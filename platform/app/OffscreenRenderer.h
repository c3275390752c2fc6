// OffscreenRenderer: renders a runtime's scene into an offscreen target and reads the pixels
// back, for screenshots, screenshot tests and benchmarks. The GL context is made on first use
// (SDL's offscreen video driver serves when there is no display), so runs that never render
// never touch the GPU; a game that knows it will take pictures can have it made on a thread of
// its own meanwhile (OpenInBackground), so that the first picture does not wait for the driver.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Texture.h"
#include "platform/core/Time.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class GlesContext;
class GlesBackend;

class OffscreenRenderer {
public:
    /// A target of width x height pixels (at least 1 x 1).
    OffscreenRenderer(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Creates the context and backend if needed; false (logged once) when that fails.
    [[nodiscard]] bool Open();
    /// Starts making the context and backend (the driver's load and the shaders' compilation)
    /// on a thread of its own; every other call takes them over (waiting if they are not ready). Only for a
    /// process whose other threads do not use SDL's video meanwhile (a headless game).
    void OpenInBackground();
    /// Open, and not still being made in the background.
    [[nodiscard]] bool IsOpen() const { return !_opener.joinable() && _backend != nullptr; }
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
    // Makes the context and backend on the calling thread; false with `error` set.
    [[nodiscard]] bool Build(std::string& error);
    // Waits for the background opener and makes its context current here.
    void TakeOver();
    void Fail(const std::string& error);

    int _width;
    int _height;
    bool _failed = false;
    std::unique_ptr<GlesContext> _context;
    std::unique_ptr<GlesBackend> _backend;
    std::thread _opener;
    bool _openerBuilt = false;
    std::string _openerError;
    std::vector<std::pair<LogLevel, std::string>> _openerLog; // logged when taken over
};

} // namespace engine
