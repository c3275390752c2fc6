// SceneBot: a player for one scene that plays through the same input a finger makes, so a
// headless run (--autoplay), a benchmark or a level tool can play any shipped scene.
#pragma once

namespace content {

class SceneBot {
public:
    virtual ~SceneBot() = default;
    /// Queues this frame's input (called before each frame runs).
    virtual void BeforeFrame(int frame) = 0;
};

} // namespace content
