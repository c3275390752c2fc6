// WindowedDriver: runs the frame loop in an SDL2 window (portrait 540 x 960 by default,
// resizable) with the OpenGL ES renderer. The mouse acts as the finger and SDL touch events
// as well (the first finger down is the primary pointer); keys map to engine::KeyCode. Each
// frame gets the real time since the previous one and waits out the rest of the frame at
// Application::TargetFrameRate (60 when unset). Focus changes become application focus
// notifications, minimising and restoring pause notifications; closing the window or
// Application::Quit ends the loop. It keeps engine::Screen at the window's drawable size.
// SDL and GL types stay inside the source file.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

struct WindowedDriverOptions {
    std::string title = "Stack Run";
    int width = Screen::kDefaultWidth; ///< window size in screen coordinates
    int height = Screen::kDefaultHeight;
    bool resizable = true;
    bool vsync = false;
    /// Every frame advances one frame's time (1 / the target rate), whatever it really took, so
    /// a recorded session plays again the same without a window.
    bool steadyFrames = false;
};

class WindowedDriver {
public:
    explicit WindowedDriver(Runtime& runtime, WindowedDriverOptions options = {});
    ~WindowedDriver();
    WindowedDriver(const WindowedDriver&) = delete;
    WindowedDriver& operator=(const WindowedDriver&) = delete;

    /// Opens the window and the renderer; false (logged) when no window can be made. After
    /// OpenInBackground, waits for that thread and takes its window over.
    [[nodiscard]] bool Open();
    /// Starts opening the window and its renderer (the driver's load, the shaders) on a thread of
    /// its own and returns at once. Until the first Step the caller may do anything but use SDL's
    /// video; that Step builds its frame meanwhile and waits for the window only to draw it.
    void OpenInBackground();
    /// Whether a window opened in the background could not be made (logged when taken over);
    /// the Step that found out ran its frame undrawn, and no further Step runs.
    [[nodiscard]] bool Failed() const;
    [[nodiscard]] bool IsOpen() const;
    /// Frames until the window closes or the game quits, or `maxFrames` ran when it is not
    /// negative; returns the number of frames run.
    int Run(int maxFrames = -1);
    /// One frame: window events, the runtime's frame with the measured time, presenting, and
    /// the wait for the frame cap. False (and no frame) once the loop should end.
    bool Step();
    /// Whether the window was closed or the game asked to quit.
    [[nodiscard]] bool Quitting() const;
    /// Seconds the last Step spent on the runtime's frame and presenting it (a software driver
    /// draws while presenting), without the wait for the frame cap.
    [[nodiscard]] double LastFrameSeconds() const;
    /// When the last Step's present returned (before the wait for the frame cap); the epoch
    /// before the first Step.
    [[nodiscard]] std::chrono::steady_clock::time_point LastPresentEnd() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
