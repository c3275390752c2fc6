/*
 * Advances the runtime by counted frames of a set length, so the time simulated depends on the
 * frame count and not on a clock.
 */
#include "platform/app/HeadlessDriver.h"

#include <cmath>

namespace engine {

void HeadlessDriver::Run(int frames, const std::function<void(int frame)>& beforeFrame) {
    for (int i = 0; i < frames; ++i) {
        if (beforeFrame) beforeFrame(i);
        Step();
    }
}

int HeadlessDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        Step();
        ++frames;
    }
    return frames;
}

void HeadlessDriver::RunSeconds(float seconds) {
    // At 1/60 s a frame, 0.33 s is 19.8 frames and runs 20.
    const int frames = static_cast<int>(std::lround(seconds / _frameTime));
    Run(frames);
}

} // namespace engine
