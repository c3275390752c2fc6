// A scene in one screen: a camera, a light and a cube that a tween turns for ever, run
// headless for two seconds at a fixed 1/60 s; with a file name it also writes a picture.
//   build/debug/examples/example_spinning_cube [picture.png]
#include <cstdio>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/Screenshot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// One component, one behaviour: it starts its object's turn when the object first runs.
class Spinner : public Component {
public:
    float secondsPerTurn = 2.0f;
    void Start() override {
        Tweens::RotateLocal(GetTransform(), Vector3(0, 360, 0), secondsPerTurn, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental);
    }
};

int main(int argc, char** argv) {
    Runtime runtime;
    EngineServices services(runtime); // settings in memory, no sound device

    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({0, 1.5f, -4});
    camera.GetTransform().SetRotation(Quaternion::Euler(20, 0, 0));
    GameObject::Create("Light").AddComponent<Light>();

    GameObject& cube = GameObject::Create("Cube");
    cube.AddComponent<MeshFilter>(Mesh::CreateBox());
    cube.AddComponent<MeshRenderer>().SetSharedMaterial(
        std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.3f, 0.2f)));
    cube.AddComponent<Spinner>();
    const Ref<Transform> turned = cube.GetTransform(); // a handle, as it is read after the frames

    HeadlessDriver(runtime).Run(90); // three quarters of a turn
    if (!turned) return 1;
    const float yaw = turned->EulerAngles().y;
    std::printf("after 1.5 s the cube has turned to %.1f degrees\n", static_cast<double>(yaw));
    if (argc > 1 && !Screenshot::Capture(runtime, argv[1])) return 1;
    return yaw > 255 && yaw < 275 ? 0 : 1; // 270 less the first frame, which adds no time
}
