// HeadlessDriver: runs the frame loop without a window, at a fixed frame time, so that every
// run with the same seed and inputs is the same (tests, bots, benchmarks).
//
// Input and other outside events are injected between frames through the hook given to Run,
// or by calling the runtime's notifications (focus, pause) directly.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Runtime.h"

namespace engine {

class HeadlessDriver {
public:
    static constexpr float DefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessDriver(Runtime& runtime, float frameTime = DefaultFrameTime)
        : _runtime(runtime)
        , _frameTime(frameTime) {}

    [[nodiscard]] float FrameTime() const { return _frameTime; }
    void SetFrameTime(float seconds) { _frameTime = seconds; }

    /// One frame of FrameTime() seconds.
    void Step() { _runtime.Frame(_frameTime); }
    /// `frames` frames; `beforeFrame(i)` runs before frame i (0-based) to inject input.
    void Run(int frames, const std::function<void(int frame)>& beforeFrame = {});
    /// Frames until `done()` holds (checked before each frame) or `maxFrames` ran; returns the
    /// number of frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);
    /// As many frames as `seconds` of real time at the fixed frame time (rounded to nearest).
    void RunSeconds(float seconds);

    /// Application focus and pause notifications, as a platform would send them.
    void SendFocus(bool focus) { _runtime.SendApplicationFocus(focus); }
    void SendPause(bool pause) { _runtime.SendApplicationPause(pause); }

private:
    Runtime& _runtime;
    float _frameTime;
};

} // namespace engine
