// Scheduled calls and routines in one screen. A component schedules calls by name (Invoke,
// InvokeRepeating, CancelInvoke) and runs routines: C++20 coroutines that wait a frame
// (NextFrame) or some game time (WaitSeconds). Both belong to the component and die with it:
// destroying the object stops a routine where it waits and drops the calls still due.
//   build/debug/examples/example_routines
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using namespace engine;

class Countdown : public Component {
public:
    std::vector<std::string>* said = nullptr; // what happened, in order (main's list, not a scene object)

    void Start() override {
        StartRoutine(Count(3));
        Invoke("Halfway", 1.5f, [this] { Say("halfway"); });
        Invoke("Late", 10, [this] { Say("never said either"); }); // due after the object is gone
        InvokeRepeating("Tick", 1, 1, [this] {
            Say("tick");
            if (++ticks == 4) CancelInvoke("Tick"); // a scheduled call may cancel itself
        });
    }

private:
    // Runs up to its first wait inside StartRoutine, then resumes in later frames.
    Routine Count(int from) {
        for (int n = from; n > 0; --n) {
            Say(std::to_string(n));
            co_await WaitSeconds(1); // game time: the time scale slows it
        }
        Say("go");
        co_await NextFrame();
        Say("a frame later");
        co_await WaitSeconds(100); // never resumes: the object is destroyed first
        Say("never said");
    }
    void Say(std::string what) {
        std::printf("%5.2f s  %s\n", Time::GameTime(), what.c_str());
        said->push_back(std::move(what));
    }
    int ticks = 0;
};

int main() {
    Runtime runtime;
    EngineServices services(runtime);
    HeadlessDriver driver(runtime);
    std::vector<std::string> said;
    Countdown& made = GameObject::Create("Countdown").AddComponent<Countdown>();
    made.said = &said;
    const Ref<Countdown> countdown = made;

    driver.RunSeconds(6);
    if (!countdown) return 1;
    Destroy(countdown->GetGameObject());
    driver.RunSeconds(200); // long enough for the late call and the routine's last wait

    // Due at the same moment, the scheduled call runs before the routine.
    const std::vector<std::string> expected = {"3", "tick", "2",  "halfway",       "tick",
                                               "1", "tick", "go", "a frame later", "tick"};
    std::printf("%zu lines, as expected: %s\n", said.size(), said == expected ? "yes" : "no");
    return said == expected && !countdown ? 0 : 1;
}
