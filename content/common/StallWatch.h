// StallWatch: tells a bot when what it watches has not moved for a while (10 s of frames by
// default), so it tries another action instead of waiting forever on a screen its input did not
// move on. The bot feeds it a number that changes with progress (a phase, a scene, a distance).
#pragma once

namespace content {

class StallWatch {
public:
    static constexpr int DefaultFrames = 600; // 10 s at 60 frames a second

    explicit StallWatch(int frames = DefaultFrames)
        : _frames(frames) {}

    /// True once every `frames` frames in which `progress` stayed where it was (the count starts
    /// again after each true, so a bot tries its next action 10 s after the last one).
    [[nodiscard]] bool Stalled(double progress) {
        if (!_seen || progress != _progress) {
            _seen = true;
            _progress = progress;
            _still = 0;
            return false;
        }
        if (++_still < _frames) return false;
        _still = 0;
        return true;
    }

private:
    int _frames;
    int _still = 0;
    double _progress = 0;
    bool _seen = false;
};

} // namespace content
