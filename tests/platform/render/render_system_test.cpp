// The render system's CPU side: what it lists, batches, sorts and culls, without a GPU.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Places cubes, lights and cameras in a scene, lets a RenderSystem build a frame from them and
// checks what the frame lists: batches, instances, blended order, light and camera values. Pass
// calls BuildFrame directly, so these checks need no backend. The backend here just counts draws
// and notes the camera count, for the test that goes through the render phase with Frames. The
// last two tests leave frames aside and step the queue of pictures and work done ahead.
class RecordingBackend final : public RenderBackend {
public:
    void Draw(const RenderFrame& frame) override {
        ++draws;
        lastCameras = frame.CameraCount();
    }
    RenderStats LastStats() const override { return {}; }
    int draws = 0;
    std::size_t lastCameras = 0;
};

class RenderSystemTest : public enginetest::EngineTest {
protected:
    // Runs after each test while render still exists, so a change that upsets the system's own
    // lists fails in the test that made it.
    void TearDown() override { EXPECT_TRUE(render.Validate()); }

    // Cubes share the fixture's box unless a mesh is passed in. A new mesh for each cube would
    // split the batches that the tests count.
    GameObject& Cube(Vector3 position, const MaterialPtr& material, const MeshPtr& mesh = nullptr) {
        auto& go = GameObject::Create("Cube");
        go.GetTransform().SetPosition(position);
        go.AddComponent<MeshFilter>(mesh ? mesh : box);
        go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        return go;
    }
    // Builds a frame without the render phase and returns the pass of its one camera. The result
    // is a reference into that frame, so read it before building another. A test with a second
    // camera has to call BuildFrame itself.
    const CameraPass& Pass() {
        const RenderFrame& frame = render.BuildFrame(540, 960);
        EXPECT_EQ(frame.CameraCount(), 1u);
        return frame.cameras[0];
    }

    MeshPtr box = Mesh::CreateBox();
    RenderSystem render{runtime};
    // Initialised after render, in declaration order, so the system already exists when the camera
    // is enabled. The cube positions below count on its untouched pose, at the origin and looking
    // along +z.
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
};

} // namespace

// The cubes form 30 layers of 10 x 10, from z 20 to 49, all in view. Colour is stored per
// instance, which is why red and blue materials can meet in one batch. Cube 0 is blue and cube 1
// red, and the instances keep that order.
TEST_F(RenderSystemTest, ThousandsOfCubesShareOneInstancedBatchWhateverTheirMaterialColour) {
    auto red = std::make_shared<Material>(ShaderKind::Lit, Color::Red());
    auto blue = std::make_shared<Material>(ShaderKind::Lit, Color::Blue());
    for (int i = 0; i < 3000; ++i) {
        const auto x = static_cast<float>(i % 10 - 5), y = static_cast<float>(i / 10 % 10 - 5);
        Cube({x, y, 20.0f + static_cast<float>(i / 100)}, i % 2 ? red : blue);
    }
    const CameraPass& pass = Pass();
    ASSERT_EQ(pass.opaque.size(), 1u);
    const MeshBatch& batch = pass.batches[pass.opaque[0]];
    EXPECT_EQ(batch.instanceCount, 3000u);
    EXPECT_EQ(pass.instances[batch.firstInstance].color, Color::Blue());
    EXPECT_EQ(pass.instances[batch.firstInstance + 1].color, Color::Red());
    EXPECT_TRUE(pass.transparent.empty());

    render.SetInstancing(false);
    EXPECT_EQ(Pass().opaque.size(), 3000u) << "the peer without instancing: one draw per cube";
}

// Seven cubes give five batches: two lit boxes, one lit sphere, one textured box, two boxes with
// ownA and one with ownB. The last two materials have the same shader and colour but stay apart,
// because that shader reads a uniform whose value belongs to the material.
TEST_F(RenderSystemTest, BatchesSplitByMeshShaderTextureAndMaterialsWithValuesOfTheirOwn) {
    ShaderDefinition reads;
    reads.name = "Test.ReadsAProperty";
    reads.uniforms = {{"_Cut", "u_cut", UniformType::Float, {}}};
    const ShaderId own = RegisterShader(reads);
    auto lit = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    auto textured = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    textured->SetMainTexture(std::make_shared<Texture>(2, 2));
    auto ownA = std::make_shared<Material>(own, Color::White());
    auto ownB = std::make_shared<Material>(own, Color::White());
    Cube({0, 0, 10}, lit);
    Cube({1, 0, 10}, lit);
    Cube({2, 0, 10}, lit, Mesh::CreateSphere());
    Cube({3, 0, 10}, textured);
    Cube({0, 1, 10}, ownA);
    Cube({1, 1, 10}, ownA);
    Cube({2, 1, 10}, ownB); // its own values of the uniforms
    const CameraPass& pass = Pass();
    EXPECT_EQ(pass.opaque.size(), 5u);
    // Summed as well, so that a cube dropped from the batches would show even if their number were
    // right.
    std::uint32_t instances = 0;
    for (std::uint32_t i : pass.opaque)
        instances += pass.batches[i].instanceCount;
    EXPECT_EQ(instances, 7u);
}

// Registration goes by name and the first definition stands, so an id that materials already hold
// cannot change its meaning or its pass.
TEST_F(RenderSystemTest, AShaderRegisteredAgainKeepsItsIdAndABlendedOneDrawsInTheBlendedPass) {
    ShaderDefinition glass;
    glass.name = "Test.Glass";
    glass.blended = true;
    const ShaderId id = RegisterShader(glass);
    EXPECT_NE(id, ShaderId(ShaderKind::Transparent));
    EXPECT_GE(id.Index(), 5u) << "after the engine's own";
    glass.blended = false;
    EXPECT_EQ(RegisterShader(glass), id) << "the same name";
    EXPECT_TRUE(ShaderDefinitionOf(id).blended) << "keeps its first definition";
    EXPECT_EQ(ShaderDefinitionOf(id).name, "Test.Glass");

    ShaderDefinition greedy;
    greedy.name = "Test.TooManyUniforms";
    // The <= makes one uniform more than the limit allows, the smallest number that is refused.
    // The caller then gets the Unlit id, which can still be drawn with, and the shader count stays
    // as it was.
    for (std::size_t i = 0; i <= kMaxShaderUniforms; ++i)
        greedy.uniforms.push_back(
            {"_U" + std::to_string(i), "u_" + std::to_string(i), UniformType::Float, {}});
    const std::size_t before = ShaderCount();
    EXPECT_EQ(RegisterShader(greedy), ShaderId(ShaderKind::Unlit));
    EXPECT_TRUE(log.Contains("Test.TooManyUniforms")) << "refused with an error";
    EXPECT_EQ(ShaderCount(), before);

    Cube({0, 0, 10}, std::make_shared<Material>(id, Color::White()));
    const CameraPass& pass = Pass();
    EXPECT_TRUE(pass.opaque.empty());
    ASSERT_EQ(pass.transparent.size(), 1u);
    EXPECT_EQ(pass.batches[pass.transparent[0].index].shader, id);
}

// For the lit materials alpha decides: 0.5 goes to the blended pass and 0 is dropped. The
// Transparent shader blends even at full alpha. The cubes are made at z 5, 30, 10 and 15 and must
// come out as 30, 15, 5, since blending mixes with what is already drawn behind.
TEST_F(RenderSystemTest, FadedObjectsDrawBlendedBackToFrontAndInvisibleOnesNotAtAll) {
    auto near = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0, 0.5f));
    auto far = std::make_shared<Material>(ShaderKind::Lit, Color(0, 1, 0, 0.5f));
    auto gone = std::make_shared<Material>(ShaderKind::Lit, Color(0, 0, 1, 0.0f));
    auto glass = std::make_shared<Material>(ShaderKind::Transparent, Color::White());
    Cube({0, 0, 5}, near);
    Cube({0, 0, 30}, far);
    Cube({0, 0, 10}, gone);
    Cube({0, 0, 15}, glass);
    const CameraPass& pass = Pass();
    EXPECT_TRUE(pass.opaque.empty());
    ASSERT_EQ(pass.transparent.size(), 3u);
    // An item names a batch and the batch names its first instance, which holds the colour; here
    // the colour tells which cube it was.
    auto colorOf = [&](const TransparentItem& t) {
        return pass.instances[pass.batches[t.index].firstInstance].color;
    };
    EXPECT_EQ(colorOf(pass.transparent[0]).g, 1.0f) << "farthest first";
    EXPECT_EQ(colorOf(pass.transparent[1]), Color::White());
    EXPECT_EQ(colorOf(pass.transparent[2]).r, 1.0f);
}

// Six cubes, one of which draws. There are two stages: the disabled and the inactive cube leave
// the renderer list, which leaves 4, while those behind, too far or masked out stay listed and
// drop out when the pass is built.
TEST_F(RenderSystemTest, OnlyEnabledRenderersOnActiveObjectsInViewAndInTheCullingMaskDraw) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    auto& shown = Cube({0, 0, 10}, m);
    auto& disabled = Cube({0, 0, 10}, m);
    disabled.GetComponent<MeshRenderer>()->SetEnabled(false);
    auto& parent = GameObject::Create("Holder");
    auto& child = Cube({0, 0, 10}, m);
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.SetActive(false);
    Cube({0, 0, -10}, m);  // behind the camera
    Cube({0, 0, 2000}, m); // beyond the far plane
    auto& onUi = Cube({0, 0, 10}, m);
    onUi.SetLayer(5);
    // One bit stands for one layer; this keeps all but bit 5, so the camera skips layer 5.
    camera.cullingMask = ~(1u << 5);
    const CameraPass& pass = Pass();
    ASSERT_EQ(pass.opaque.size(), 1u);
    EXPECT_EQ(pass.batches[pass.opaque[0]].instanceCount, 1u);
    EXPECT_EQ(render.RendererCount(), 4u) << "disabled and inactive renderers are not listed";

    parent.SetActive(true);
    disabled.GetComponent<MeshRenderer>()->SetEnabled(true);
    Destroy(shown);
    // A frame passes so that Destroy has taken effect. The shown cube is gone and the two brought
    // back remain, hence 2.
    Frames(1);
    EXPECT_EQ(Pass().batches[Pass().opaque[0]].instanceCount, 2u);
}

TEST_F(RenderSystemTest, RenderersEnabledBeforeTheSystemAreFoundAndCamerasDrawInDepthOrder) {
    RenderSystem* first = RenderSystem::Find();
    ASSERT_EQ(first, &render);
    auto m = std::make_shared<Material>(ShaderKind::Unlit, Color::White());
    {
        // A second system replaces the first as the service and lists what already exists.
        Cube({0, 0, 10}, m);
        auto& overlayCam = GameObject::Create("UI Camera").AddComponent<Camera>();
        // Depth -1 puts this camera ahead of the fixture's, although it was made later. The clear
        // flags tell the two apart in the frame.
        overlayCam.depth = -1;
        overlayCam.clearFlags = CameraClearFlags::Depth;
        // Made after the cube and both cameras, so it has to find them by itself. It ends with the
        // block, and the service slot is then empty; it does not go back to the fixture's system.
        RenderSystem late(runtime);
        const RenderFrame& frame = late.BuildFrame(100, 100);
        ASSERT_EQ(frame.CameraCount(), 2u);
        EXPECT_EQ(frame.cameras[0].clearFlags, CameraClearFlags::Depth);
        EXPECT_EQ(frame.cameras[1].batches.size(), 1u);
    }
    EXPECT_EQ(RenderSystem::Find(), nullptr) << "the service slot is cleared by its owner";
}

TEST_F(RenderSystemTest, WithoutABackendTheRenderPhaseDoesNothing) {
    Cube({0, 0, 10}, std::make_shared<Material>());
    Frames(3);
    EXPECT_EQ(render.FramesDrawn(), 0u);
    EXPECT_EQ(render.LastFrame().CameraCount(), 0u) << "not even built";

    RecordingBackend backend;
    render.SetBackend(&backend);
    Frames(2);
    EXPECT_EQ(backend.draws, 2);
    EXPECT_EQ(backend.lastCameras, 1u);
    // The backend is a local and render outlives it, so the pointer is taken back before the
    // function returns.
    render.SetBackend(nullptr);
}

// The pass uses the light at the front of the list, and its intensity shows in the red channel.
// The list goes a b c, then b c with a off, then c a once a is back and b is off. Without c it is
// a, and b joins behind it, so the last value is 0.1 again.
TEST_F(RenderSystemTest, TheFirstLightEnabledLightsTheSceneAndTogglingKeepsTheOrder) {
    const auto lightOf = [](float intensity) {
        auto& l = GameObject::Create("Light").AddComponent<Light>();
        l.intensity = intensity;
        return &l;
    };
    Light* a = lightOf(0.1f);
    Light* b = lightOf(0.2f);
    Light* c = lightOf(0.3f);
    EXPECT_NEAR(Pass().light.color.r, 0.1f, 1e-6f);
    a->SetEnabled(false); // leaves a hole at the front
    EXPECT_NEAR(Pass().light.color.r, 0.2f, 1e-6f);
    a->SetEnabled(true); // back at the end, not in its old place
    b->SetEnabled(false);
    EXPECT_NEAR(Pass().light.color.r, 0.3f, 1e-6f);
    DestroyImmediate(c->GetGameObject());
    b->SetEnabled(true);
    EXPECT_NEAR(Pass().light.color.r, 0.1f, 1e-6f);
    EXPECT_TRUE(render.Validate());
}

// A pitch of 90 degrees turns the light's forward from +z to -y. The camera at (1, 2, 3) looks
// along +z, so (1, 2, 13) lies ten units straight ahead and must give x and y of 0 once divided by
// w.
TEST_F(RenderSystemTest, LightAndCameraReachThePass) {
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.intensity = 0.5f;
    sun.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0)); // straight down
    camera.GetTransform().SetPosition({1, 2, 3});
    camera.backgroundColor = Color::Magenta();
    const CameraPass& pass = Pass();
    EXPECT_NEAR(pass.light.direction.y, -1.0f, 1e-5f);
    EXPECT_NEAR(pass.light.color.r, 0.5f, 1e-6f);
    EXPECT_EQ(pass.cameraPosition, Vector3(1, 2, 3));
    EXPECT_EQ(pass.clearColor, Color::Magenta());
    // A point straight ahead of the camera lands in the middle of clip space.
    const Vector4 clip = pass.viewProjection * Vector4(1, 2, 13, 1);
    EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0, 1e-5f);
}

TEST_F(RenderSystemTest, PicturesQueuedToPaintAheadArePaintedOneAtATimeOnceEach) {
    int painted = 0;
    // Each call makes a texture whose pixels come from a function run when they are first needed.
    // The shared counter shows how many have run.
    auto lazy = [&painted] {
        return std::make_shared<Texture>(2, 2, [&painted] {
            ++painted;
            return std::vector<Color32>(4, Color32(10, 20, 30, 255));
        });
    };
    const TexturePtr first = lazy(), second = lazy(), drawnMeanwhile = lazy();
    const auto ready = std::make_shared<Texture>(2, 2);
    render.PaintAhead(first);
    render.PaintAhead(first); // queued once
    render.PaintAhead(nullptr);
    render.PaintAhead(ready); // nothing to paint
    render.PaintAhead(drawnMeanwhile);
    // The queue now holds first, drawnMeanwhile and second. Reading pixels paints the middle one,
    // so the calls below paint first, then skip to second, and the counter goes 1, 2, 3.
    render.PaintAhead(second);
    (void)drawnMeanwhile->GetPixels32(); // a draw got to it first
    EXPECT_EQ(painted, 1);

    ASSERT_TRUE(render.PaintNextAhead());
    EXPECT_TRUE(first->IsPainted());
    EXPECT_FALSE(second->IsPainted()) << "one a call, so a caller can stop when its time is up";
    EXPECT_EQ(painted, 2);
    ASSERT_TRUE(render.PaintNextAhead()) << "the one painted meanwhile is passed over";
    EXPECT_TRUE(second->IsPainted());
    EXPECT_EQ(painted, 3);
    EXPECT_FALSE(render.PaintNextAhead());
    EXPECT_EQ(second->GetPixel(1, 1), Color32(10, 20, 30, 255));
    render.PaintAhead(first); // painted already
    EXPECT_FALSE(render.PaintNextAhead());
}

// Empty on purpose: queued work needs a component as its owner, and the owner's life decides
// whether the work goes on.
struct WorkOwner final : Component {};

// Four calls are traced. The first paints the picture, the second runs one step of kept, the third
// runs its last step and one of gone, and the fourth finds nothing because gone has been
// destroyed. The steps write to locals by reference, so none may be left queued when the test
// ends.
TEST_F(RenderSystemTest, WorkAheadRunsAStepACallAfterThePicturesUntilItIsDoneOrItsOwnerIsGone) {
    bool pictureFirst = false;
    const auto picture = std::make_shared<Texture>(2, 2, [] { return std::vector<Color32>(4); });
    render.PaintAhead(picture);
    GameObject& kept = GameObject::Create("Kept");
    GameObject& gone = GameObject::Create("Gone");
    int keptLeft = 2, goneSteps = 0;
    render.WorkAhead(kept.AddComponent<WorkOwner>(), [&] {
        pictureFirst = picture->IsPainted();
        // True asks for another call and false ends the work: starting from 2, the first step
        // returns true and the second false.
        return --keptLeft > 0;
    });
    // Good for 100 steps, far more than are run here, so it cannot have finished by itself when
    // its owner is destroyed.
    render.WorkAhead(gone.AddComponent<WorkOwner>(), [&] { return ++goneSteps < 100; });
    render.WorkAhead(nullptr, [] { return true; }); // no owner: never queued

    ASSERT_TRUE(render.DoNextAhead());
    EXPECT_TRUE(picture->IsPainted());
    EXPECT_EQ(keptLeft, 2) << "the picture alone";
    ASSERT_TRUE(render.DoNextAhead());
    EXPECT_TRUE(pictureFirst);
    EXPECT_EQ(keptLeft, 1) << "one step a call";
    ASSERT_TRUE(render.DoNextAhead()) << "its last step ends it and starts the next";
    EXPECT_EQ(keptLeft, 0);
    EXPECT_EQ(goneSteps, 1);
    DestroyImmediate(gone);
    EXPECT_FALSE(render.DoNextAhead()) << "dropped with its owner";
    EXPECT_EQ(goneSteps, 1);
}
