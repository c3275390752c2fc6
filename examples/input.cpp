// Input in one screen: a component reads keys, an axis and the pointer the way game code does
// (engine::Input), while main feeds them as a platform would, by queueing events on the
// runtime's input service between frames. A queued event is seen in the next frame only.
//   build/debug/examples/example_input
#include <cstdio>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

// Walks along x with the "Horizontal" axis (arrows, A/D), counts jumps (Space going down) and
// remembers where the last tap went down.
class Walker : public Component {
public:
    float speed = 2; // units per second at full axis
    int jumps = 0;
    Vector2 lastTap;

    void Update() override {
        GetTransform().Translate({Input::GetAxis("Horizontal") * speed * Time::DeltaTime(), 0, 0});
        if (Input::GetKeyDown(KeyCode::Space)) ++jumps; // true in one frame per press
        if (Input::GetMouseButtonDown(0)) lastTap = Input::MousePosition();
    }
};

int main() {
    Runtime runtime;
    EngineServices services(runtime);
    HeadlessDriver driver(runtime);
    const Ref<Walker> walker = GameObject::Create("Walker").AddComponent<Walker>();

    // Hold the right arrow for a second: the axis ramps up to 1 within a third of a second.
    services.input.QueueKey(KeyCode::RightArrow, true);
    driver.Run(60);
    services.input.QueueKey(KeyCode::RightArrow, false);
    driver.Run(30); // and falls back to 0 as quickly

    // Two taps of Space, a frame apart, and a tap of the pointer (pixels, origin bottom left).
    driver.Run(3, [&](int frame) {
        if (frame < 2) services.input.QueueKeyTap(KeyCode::Space);
        if (frame == 2) {
            services.input.QueuePointerDown({100, 200});
            services.input.QueuePointerUp({100, 200});
        }
    });
    driver.Step();

    if (!walker) return 1;
    const float x = walker->GetTransform().Position().x;
    std::printf("walked to x = %.2f, jumped %d times, last tap at (%.0f, %.0f)\n", static_cast<double>(x),
                walker->jumps, static_cast<double>(walker->lastTap.x),
                static_cast<double>(walker->lastTap.y));
    const bool walked = x > 1.8f && x < 2.2f; // 2 units in the second held: the ramps cancel out
    return walked && walker->jumps == 2 && walker->lastTap == Vector2(100, 200) ? 0 : 1;
}
