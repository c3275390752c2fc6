// WebDriver: runs the game's frames in a web page (the web build only), beside the windowed
// driver of the native build and with the same calls. The canvas "#canvas" gets a WebGL 2
// context for the GLES backend; the page's layout sizes it and the driver keeps its pixel
// size at its CSS size times the device pixel ratio (at most MaxPixelRatio), and
// engine::Screen at that size. Touches on the canvas are the pointer (the first finger down
// is the primary one, as on a phone) and so is the mouse; keys map to engine::KeyCode, except
// with Ctrl or Meta held (the browser's shortcuts). A hidden page becomes an application pause,
// window focus an application focus. The browser paces the frames: Step runs one frame with
// the real time since the previous one and returns at once; RunOnAnimationFrames hands a
// frame function to the browser's animation frames. Browser types stay inside the source file.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace engine {

struct WebDriverOptions {
    std::string title = "Stack Run";
    /// Every frame advances one frame's time (a recorded session, which plays again the same);
    /// on a display faster than the target rate some animation frames then run none.
    bool steadyFrames = false;
};

class WebDriver {
public:
    /// Drawable pixels per CSS pixel at most: sharp on phones without drawing 9 pixels per point.
    static constexpr double MaxPixelRatio = 2.0;

    explicit WebDriver(Runtime& runtime, WebDriverOptions options = {});
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    /// Creates the WebGL context and the renderer and listens to the page's events; false
    /// (logged) when the browser gives no WebGL 2.
    [[nodiscard]] bool Open();
    [[nodiscard]] bool IsOpen() const;
    /// One frame with the time since the previous one (1/60 s for the first and after a pause).
    /// False (and no frame) once the game asked to quit.
    bool Step();
    /// Whether this animation frame should run a frame (always, but with steadyFrames on a
    /// display faster than the target rate).
    [[nodiscard]] bool FrameDue() const;
    /// Whether the game asked to quit.
    [[nodiscard]] bool Quitting() const;
    /// Seconds the last Step spent in the runtime's frame (the browser presents afterwards).
    [[nodiscard]] double LastFrameSeconds() const;
    /// When the last Step's frame ended (the page presents it right after); the epoch before the
    /// first Step.
    [[nodiscard]] std::chrono::steady_clock::time_point LastPresentEnd() const;

    /// Calls `frame` on every animation frame of the page until it returns false. Returns at
    /// once; whatever `frame` uses must outlive the loop (the page's whole life).
    static void RunOnAnimationFrames(std::function<bool()> frame);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
