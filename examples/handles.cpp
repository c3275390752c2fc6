// Handles in one screen: a component that follows another object keeps it as engine::Ref, a
// weak handle that reads empty once the object is destroyed, so it can tell "gone" from
// "there" in any later frame. A raw pointer or reference kept across frames could not: it
// would dangle. Destroy takes effect at the end of the frame it is called in.
//   build/debug/examples/example_handles
#include <cstdio>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

// Moves towards its target every frame, and stops (once, with a line) when the target is gone.
class Follower : public Component {
public:
    Ref<Transform> target;
    bool lostTarget = false;

    void Update() override {
        if (!target) { // the object was destroyed: the handle is empty, never dangling
            if (!lostTarget) std::printf("follower: the target is gone, staying at x = %.2f\n", X());
            lostTarget = true;
            return;
        }
        const Vector3 to = target->Position() - GetTransform().Position();
        GetTransform().Translate(to * 0.1f);
    }
    [[nodiscard]] double X() const { return static_cast<double>(GetTransform().Position().x); }
};

int main() {
    Runtime runtime;
    EngineServices services(runtime);
    HeadlessDriver driver(runtime);

    GameObject& targetObject = GameObject::Create("Target");
    targetObject.GetTransform().SetPosition({10, 0, 0});
    const Ref<GameObject> target = targetObject;
    auto& follower = GameObject::Create("Follower").AddComponent<Follower>();
    follower.target = targetObject.GetTransform();
    const Ref<Follower> watched = follower; // main keeps handles too, not the references above

    driver.Run(30);
    if (!watched) return 1;
    std::printf("after 30 frames the follower is at x = %.2f\n", watched->X());

    // Destroyed now, gone at the end of this frame: the handle still reads the object until then.
    Destroy(*target);
    const bool stillThere = static_cast<bool>(target);
    driver.Step();
    const bool goneAfterTheFrame = !target;
    std::printf("after Destroy: %s; after the frame: %s\n", stillThere ? "still there" : "gone",
                goneAfterTheFrame ? "gone" : "still there");
    driver.Run(5);

    return stillThere && goneAfterTheFrame && watched && watched->lostTarget && watched->X() > 9 ? 0 : 1;
}
