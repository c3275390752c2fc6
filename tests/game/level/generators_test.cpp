// The image-driven generators: a block per opaque pixel of the data folder's
// "KPX/BlackStatic.png", a cube per distinct vertex of a mesh, each replacing its last field,
// and content errors (no image, a broken one, no template) logged with the path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

#include "framework/AutoLoader.h"
#include "game/level/BlackGenerator.h"
#include "game/level/CubeGenerator.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PngEncoder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own engine services and a temporary data folder, where the image generator
// looks for its picture. The cube generator instead takes its template from the global resources,
// which a test fills through RegisterCube when it wants one.
class Generators : public enginetest::EngineTest {
protected:
    Generators() {
        services = std::make_unique<EngineServices>(runtime);
        // The seed and the test's name are part of the path, so tests running side by side do not
        // share a folder.
        dataDir =
            fs::temp_directory_path() /
            ("stackrun-generators-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted earlier run may have left an image here, which would spoil the test that
        // expects none.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir / "KPX");
        Application::SetDataPath(dataDir.string());
    }
    ~Generators() override {
        // Resources are global. A cube left registered would reach the test that checks what
        // happens without one.
        Resources::Remove(CubeGenerator::CubeResource);
        // Scene objects go while the services they may use still exist.
        runtime.DestroySceneObjects();
        services.reset();
        // With an error code, remove_all reports a failure through it instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void WriteImage(const Texture& image) {
        ASSERT_TRUE(PngEncoder::WriteFile(image, dataDir / "KPX" / "BlackStatic.png"));
    }
    static TemplateRef Block() {
        return std::make_shared<Template>("Block", [](GameObject& root) {
            root.AddComponent<MeshFilter>(Mesh::CreateBox());
            root.AddComponent<MeshRenderer>();
        });
    }
    static void RegisterCube() {
        Resources::Register(CubeGenerator::CubeResource,
                            std::make_shared<Template>("Cube", [](GameObject& root) {
                                // The mesh is 0.3 wide and the collider is added with its
                                // defaults, so the size of 0.1 that the test finds later must have
                                // been set by the generator.
                                root.AddComponent<MeshFilter>(Mesh::CreateBox({0.3f, 0.3f, 0.3f}));
                                root.AddComponent<MeshRenderer>();
                                root.AddComponent<BoxCollider>();
                            }));
    }
    CubeGenerator& MakeCubeGenerator(Vector3 at, MeshPtr mesh) {
        GameObject& go = GameObject::Create("Shape");
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0)); // not applied to the cubes
        go.GetTransform().SetLocalScale({3, 3, 3});                 // nor is this
        // The generator reads its vertices from this mesh and switches the renderer off, so both
        // components are there before Generate is called.
        go.AddComponent<MeshFilter>(std::move(mesh));
        go.AddComponent<MeshRenderer>();
        return go.AddComponent<CubeGenerator>();
    }

    std::unique_ptr<EngineServices> services;
    fs::path dataDir;
};

TEST_F(Generators, AThreeByTwoImageWithOneClearPixelGivesFiveBlocksAndASecondGenerateReplacesThem) {
    // Six opaque pixels, one of which is cleared below, leave five blocks.
    Texture image(3, 2, Color32(0, 0, 0, 255));
    image.SetPixel(1, 0, Color32(200, 10, 10, 255)); // any opaque colour places a block
    image.SetPixel(2, 1, Color32(0, 0, 0, 0));
    WriteImage(image);
    GameObject& go = GameObject::Create("BlackField");
    go.GetTransform().SetPosition({5, 2, 7});
    auto& generator = go.AddComponent<BlackGenerator>();
    generator.blackStatic = Block();
    // The second pass starts from an object already shrunk to 0.4 that still holds five blocks. It
    // must end with the same five, neither ten nor blocks placed by the smaller scale.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        generator.Generate();
        const Transform& t = go.GetTransform();
        EXPECT_EQ(t.LocalScale(), Vector3(0.4f, 0.4f, 0.4f));
        // An ASSERT, since the child lookups below need the blocks to be there.
        ASSERT_EQ(t.ChildCount(), 5u);
        // Before the shrink each block sat at world (y - 1, 0.5, 7 + x): locally that less the
        // generator's position, whose x and y are not added.
        std::set<std::tuple<int, int>> cells;
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            const Transform& block = t.GetChild(i);
            EXPECT_EQ(block.GetGameObject().Name(), "BlackStatic");
            EXPECT_EQ(block.LocalScale(), Vector3(1.1f, 1.1f, 1.1f));
            EXPECT_EQ(block.LocalRotation(), Quaternion::Identity());
            const Vector3 p = block.LocalPosition();
            EXPECT_NEAR(p.y, 0.5f - 2, 1e-4f);
            // Turns a block's place back into its pixel. Pixel (2, 0) was put at world (-1, 0.5,
            // 9), which is local (-6, -1.5, 2) to the generator at (5, 2, 7), so z gives x = 2 and
            // -6 + 5 + 1 gives y = 0.
            const int x = static_cast<int>(std::lround(p.z));
            const int y = static_cast<int>(std::lround(p.x + 5 + 1));
            EXPECT_NEAR(p.x, static_cast<float>(y) - 1 - 5, 1e-4f);
            cells.emplace(x, y);
        }
        const std::set<std::tuple<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
        // Five children and five different cells also show that no pixel was placed twice.
        EXPECT_EQ(cells, expected);
        // The first block has local z 0, so the shrink leaves it at the generator's own z of 7.
        EXPECT_NEAR(t.GetChild(0).Position().z, 7.0f, 1e-4f);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(Generators, ANoImageABrokenImageOrNoTemplateIsLoggedWithThePathAndPlacesNothing) {
    GameObject& go = GameObject::Create("BlackField");
    auto& generator = go.AddComponent<BlackGenerator>();
    generator.blackStatic = Block();
    GameObject::Create("Old", go.GetTransform()); // what the last field left goes in any case
    generator.Generate();
    EXPECT_EQ(go.GetTransform().ChildCount(), 0u);
    // The count runs on through the test: each of the three faults adds one error that names the
    // image path.
    EXPECT_EQ(log.Count(BlackGenerator::SourcePath(), LogLevel::Error), 1u);

    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before Generate reads it.
    std::ofstream(dataDir / "KPX" / "BlackStatic.png", std::ios::binary) << "not a png";
    generator.Generate();
    EXPECT_EQ(go.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(log.Count(BlackGenerator::SourcePath(), LogLevel::Error), 2u);

    // The image is good again, which leaves the missing template as the only fault.
    WriteImage(Texture(2, 2, Color32(0, 0, 0, 255)));
    generator.blackStatic = nullptr;
    generator.Generate();
    EXPECT_EQ(go.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(log.Count(BlackGenerator::SourcePath(), LogLevel::Error), 3u);
    Frames(2); // and the game goes on
}

TEST_F(Generators, ACubeMeshOfTwentyFourVerticesGivesEightCubesAtTheCornersTimesScale) {
    RegisterCube();
    const MeshPtr box = Mesh::CreateBox();
    // Each of the box's six faces has four vertices of its own, so every corner occurs three times
    // and 24 vertices come down to 8 spots.
    ASSERT_EQ(box->vertices.size(), 24u);
    const Vector3 at(4, 1, -2);
    CubeGenerator& generator = MakeCubeGenerator(at, box);
    // No frame runs inside this loop, as the first one would move the generator to the origin and
    // away from `at`.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        generator.Generate();
        const Transform& t = generator.GetTransform();
        ASSERT_EQ(t.ChildCount(), 8u);
        EXPECT_FALSE(generator.GetComponent<MeshRenderer>()->Enabled());
        // The test never sets the prefab, so Generate must have fetched it from the resources.
        ASSERT_TRUE(generator.prefab);
        EXPECT_EQ(generator.prefab->Name(), "Cube");
        std::set<std::tuple<int, int, int>> corners;
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            const GameObject& cube = t.GetChild(i).GetGameObject();
            EXPECT_EQ(cube.Name(), "Cube");
            // World rotation, so this fails if the generator's 45 degree turn reaches the cubes.
            EXPECT_LT(Quaternion::Angle(cube.GetTransform().Rotation(), Quaternion::Identity()), 1e-2f);
            const auto* collider = cube.GetComponent<BoxCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_EQ(collider->Size(), Vector3(0.1f, 0.1f, 0.1f));
            EXPECT_EQ(collider->Center(), Vector3::Zero());
            const Vector3 d = cube.GetTransform().Position() - at; // corners at +-0.5 x 2
            // With the generator's scale of 3 applied as well, the distance would be 3 on each
            // axis and not 1.
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(std::abs(d[a]), 1.0f, 1e-4f);
            // The three signs name a corner, so eight different triples mean that every corner has
            // its cube.
            corners.emplace(d.x > 0, d.y > 0, d.z > 0);
        }
        EXPECT_EQ(corners.size(), 8u);
    }
    Frames(1); // first active: the generator moves to the origin, its cubes with it
    EXPECT_EQ(generator.GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// The overlap test is the physics world's: the first cube at a spot stays, later ones close
// enough to touch it go, whatever their vertex order; far ones all stay.
TEST_F(Generators, CubesOverlappingAnEarlierOneAreDroppedAndTheColliderSettingsApply) {
    RegisterCube();
    auto mesh = std::make_shared<Mesh>();
    // Mesh units; x 2 gives world offsets 0, 0.2 (too close), 2, 2.1 (too close) and 4.
    mesh->vertices = {{0, 0, 0}, {0.1f, 0, 0}, {1, 0, 0}, {1.05f, 0, 0}, {2, 0, 0}};
    CubeGenerator& generator = MakeCubeGenerator({0, 10, 0}, mesh);
    // An offset other than zero shows that the setting reaches each collider, since the default
    // centre is zero.
    generator.colliderCenter = {0, 0.02f, 0};
    generator.Generate();
    const Transform& t = generator.GetTransform();
    ASSERT_EQ(t.ChildCount(), 3u);
    // Vertices 0, 2 and 4 keep their cubes, and each of the other two falls to its neighbour
    // before it.
    const float xs[] = {0, 2, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.GetChild(i).Position().x, xs[i], 1e-4f);
        EXPECT_EQ(t.GetChild(i).GetGameObject().GetComponent<BoxCollider>()->Center(), Vector3(0, 0.02f, 0));
    }
    // With a wide scale nothing touches.
    generator.scale = 10;
    generator.Generate();
    // At scale 10 the closest pair is 0.05 * 10 = 0.5 apart, wide enough for colliders 0.1 in
    // size. The three cubes of the last field are replaced and do not stand in the way of the new
    // ones.
    EXPECT_EQ(t.ChildCount(), 5u);
}

TEST_F(Generators, NoCubeResourceOrNoMeshIsLoggedAndPlacesNothing) {
    CubeGenerator& generator = MakeCubeGenerator({0, 0, 0}, Mesh::CreateBox());
    // No cube has been registered yet, so the resource lookup finds nothing.
    generator.Generate();
    EXPECT_EQ(generator.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(log.Count(CubeGenerator::CubeResource, LogLevel::Error), 1u);

    RegisterCube();
    // The cube is there now, which leaves the missing mesh as the only fault.
    generator.GetComponent<MeshFilter>()->sharedMesh = nullptr;
    generator.Generate();
    EXPECT_EQ(generator.GetTransform().ChildCount(), 0u);
    // One error from each failed call, counted over the whole log.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2u);
    Frames(2);
}

} // namespace
