// Physics in one screen: a box dropped from 5 m onto a static floor falls, lands and rests,
// and the floor's component hears the contact. Runs headless at a fixed 1/60 s.
//   build/debug/examples/example_physics_drop
#include <cstdio>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

// Contacts reach every component of the objects involved.
class Thud : public Component {
public:
    int contacts = 0;
    void OnCollisionEnter(const Collision& collision) override {
        ++contacts;
        std::printf("thud: %s landed at %.2f m/s\n", collision.gameObject->Name().c_str(),
                    static_cast<double>(collision.relativeVelocity.Magnitude()));
    }
};

int main() {
    Runtime runtime;
    EngineServices services(runtime);

    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>(Vector3(10, 1, 10));
    // What is read after the frames run is held by handle: a reference would not say whether
    // the object still exists.
    const Ref<Thud> thud = floor.AddComponent<Thud>();

    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 5, 0});
    box.AddComponent<BoxCollider>(Vector3::One());
    box.AddComponent<Rigidbody>();
    const Ref<Transform> boxTransform = box.GetTransform();

    HeadlessDriver(runtime).Run(180); // three seconds
    if (!thud || !boxTransform) return 1;
    const float y = boxTransform->Position().y;
    std::printf("after 3 s the box rests at y = %.2f (its half height is 0.5)\n", static_cast<double>(y));
    return thud->contacts == 1 && y > 0.45f && y < 0.55f ? 0 : 1;
}
