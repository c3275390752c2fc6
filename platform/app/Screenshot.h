// Screenshot: renders a runtime's scene offscreen and writes it as a PNG file. FrameCapture
// does that at a chosen frame ("render frame N to FILE"); headless runs without a capture never
// touch the GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Texture.h"
#include "platform/core/Time.h"
#include "platform/storage/Result.h"

namespace engine {

class Screenshot {
public:
    /// Writes `image` (bottom row first) to `path` as an 8-bit RGBA PNG, whole or not at all.
    /// Logs nothing, so any thread may save.
    [[nodiscard]] static Status Save(const Texture& image, const std::string& path);
    /// Save, with the failure logged.
    [[nodiscard]] static bool WritePng(const Texture& image, const std::string& path);
    /// Renders the current scene of `runtime` at width x height (bottom row first); nullptr
    /// (logged) when no GL context can be made. Uses the runtime's render system and offscreen
    /// renderer, or temporary ones when it has none.
    [[nodiscard]] static std::shared_ptr<Texture> Render(Runtime& runtime, int width = Screen::kDefaultWidth,
                                                         int height = Screen::kDefaultHeight);
    /// Render, then WritePng to `path`.
    [[nodiscard]] static bool Capture(Runtime& runtime, const std::string& path,
                                      int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight);
};

struct FrameCaptureRequest {
    std::uint64_t frame = 1;           ///< frame number (Time::FrameCount() of that frame; the first is 1)
    std::string path;                  ///< PNG file to write
    int width = Screen::kDefaultWidth; ///< pixels
    int height = Screen::kDefaultHeight;
};

/// Writes the screenshot of one frame, after that frame has run (render phase). Sets the
/// screen size to the capture size when created, so the frames before it lay out the same.
class FrameCapture final : public Subsystem {
public:
    FrameCapture(Runtime& runtime, FrameCaptureRequest request);
    ~FrameCapture() override;
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    void OnRender() override;
    /// The frame was reached (whether or not the file could be written).
    [[nodiscard]] bool Done() const { return _done; }
    /// The file was written.
    [[nodiscard]] bool Succeeded() const { return _succeeded; }

private:
    Runtime& _runtime;
    FrameCaptureRequest _request;
    bool _done = false;
    bool _succeeded = false;
};

} // namespace engine
