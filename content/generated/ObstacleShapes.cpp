/*
 * Registers the cube template and one template per obstacle shape, taking the cube positions from
 * the baked file when name and fingerprint match and laying the shape out with a CubeGenerator
 * otherwise. Both registering and baking register the cube first, because the generator places it.
 * Both also walk the same Sources with the same edge and scale, which is what lets a baked
 * fingerprint match at load. A shape that ends up without a layout is logged and skipped, and the
 * others go on.
 */
#include "content/generated/ObstacleShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/generated/BakedShapes.h"
#include "game/common/Limits.h"
#include "game/level/CubeGenerator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataFiles.h"

namespace content::generated {

using engine::GameObject;
using engine::MeshPtr;
using engine::Vector3;

namespace {

// Far below anything a scene builds, so the overlap test meets only the shape's own cubes.
constexpr Vector3 kWorkshop{0, -5000, 0};

// The mesh and material are made once and captured, so the cubes made from this template share
// them.
engine::TemplateRef CubeTemplate() {
    engine::MeshPtr mesh = engine::Mesh::CreateBox({CubeEdge, CubeEdge, CubeEdge});
    auto material =
        std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color(1.0f, 0.55f, 0.2f, 1));
    material->name = "ObstacleCube";
    return std::make_shared<engine::Template>("Cube", [mesh, material](GameObject& root) {
        root.AddComponent<engine::MeshFilter>(mesh);
        root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
        root.AddComponent<engine::BoxCollider>();
        auto& body = root.AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by forces or contacts, so the cubes keep their places in
        // the shape.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
    });
}

// Sweeps a circle of radius `minor` around one of radius `major` in the xy plane. Only vertices
// are filled in, since the layout needs one point per cube and no triangles. With 20 around and 8
// along the tube that is 21 * 9 = 189 vertices for 160 distinct points.
MeshPtr Torus(float major, float minor, int around, int tube) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Torus";
    // One ring more than needed each way, like a mesh with a texture seam: the overlap test
    // removes the repeated vertices.
    for (int i = 0; i <= around; ++i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(around);
        for (int j = 0; j <= tube; ++j) {
            const float b = 2.0f * engine::Mathf::PI * static_cast<float>(j) / static_cast<float>(tube);
            // Distance from the z axis: with radii 0.5 and 0.2 it runs from 0.7 on the outside (b
            // = 0) to 0.3 on the inside (b = pi).
            const float r = major + minor * std::cos(b);
            mesh->vertices.push_back({r * std::cos(a), r * std::sin(a), minor * std::sin(b)});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// A 5 x 7 letter S, one quad (four corners) per filled cell, so neighbouring cells repeat
// their shared corners.
MeshPtr LetterS() {
    static constexpr const char* kRows[] = {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."};
    constexpr float cell = 0.2f;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "LetterS";
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            if (kRows[row][col] != '#') continue;
            // The cell's top left corner, with the letter centred on the origin: columns span x
            // from -0.5 to 0.5 and rows span y from 0.7 down to -0.7.
            const float x = (static_cast<float>(col) - 2.5f) * cell,
                        y = (3.5f - static_cast<float>(row)) * cell;
            // Corners are 0.2 apart, which ShapeScale makes 0.6 world units. That is wider than
            // CubeEdge, so cubes on neighbouring corners do not overlap, while those on a repeated
            // corner do.
            for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, {cell, 0.0f}, {cell, -cell}, {0.0f, -cell}})
                mesh->vertices.push_back({x + dx, y + dy, 0});
        }
    mesh->RecalculateBounds();
    return mesh;
}

// Runs a CubeGenerator over `mesh` and returns where its cubes ended up, relative to it.
std::vector<Vector3> Generate(const MeshPtr& mesh) {
    GameObject& go = GameObject::Create("CubeGenerator");
    go.GetTransform().SetPosition(kWorkshop);
    go.AddComponent<engine::MeshFilter>(mesh);
    go.AddComponent<engine::MeshRenderer>();
    auto& generator = go.AddComponent<CubeGenerator>();
    // Size and scale must be set before Generate() and must be the values given to
    // ShapeFingerprint, or a layout would carry a fingerprint that does not describe it.
    generator.colliderSize = {CubeEdge, CubeEdge, CubeEdge};
    generator.scale = ShapeScale;
    generator.Generate();
    std::vector<Vector3> cubes;
    const engine::Transform& t = go.GetTransform();
    // Children are read in order, which keeps the placing order, and taking kWorkshop off turns
    // world positions into offsets from the root.
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        cubes.push_back(t.GetChild(i).Position() - kWorkshop);
    // Destroyed at once, because the next shape is laid out at the same spot and its overlap test
    // would meet these cubes.
    engine::DestroyImmediate(go);
    return cubes;
}

// The template owns its cube template and positions through the captures, so it does not depend on
// the caller's data or on the baked list staying alive.
engine::TemplateRef ShapeTemplate(std::string name, engine::TemplateRef cube, std::vector<Vector3> cubes) {
    return std::make_shared<engine::Template>(
        std::move(name), [cube = std::move(cube), cubes = std::move(cubes)](GameObject& root) {
            for (const Vector3& at : cubes) {
                GameObject& c = cube->Instantiate(&root.GetTransform());
                c.SetName(cube->Name());
                // A local position, so the cubes follow wherever the copy's root is placed.
                c.GetTransform().SetLocalPosition(at);
                // CubeTemplate gives the collider no size of its own, so it is set here to match
                // the cube's mesh.
                if (auto* box = c.GetComponent<engine::BoxCollider>())
                    box->SetSize({CubeEdge, CubeEdge, CubeEdge});
            }
        });
}

engine::TemplateRef RegisterCube() {
    engine::TemplateRef cube = CubeTemplate();
    engine::Resources::Register(CubePath, cube);
    return cube;
}

// `path` is where the template is registered; `name` is both the key in the baked file and the
// name of the template.
struct Source {
    const char* path;
    const char* name;
    MeshPtr mesh;
};

// Changing a mesh's vertices or a name here makes its baked entry stop matching, so the shapes
// file has to be baked again.
std::vector<Source> Sources() {
    return {
        {SpherePath, "Sphere", engine::Mesh::CreateSphere(0.5f, 16, 10)},
        {TorusPath, "Torus", Torus(0.5f, 0.2f, 20, 8)},
        {LetterPath, "LetterS", LetterS()},
    };
}

// Serves log messages only; the file itself is read through DataFiles by its relative name.
std::string ShapesFilePath() {
    return (std::filesystem::path(engine::Application::DataPath()) / ShapesFile).string();
}

// The baked layouts, or none (logged): every shape is then laid out at run time.
std::vector<BakedShape> ReadShapesFile() {
    auto bytes = engine::DataFiles::ReadData(ShapesFile, limits::DataFileBytes);
    // A file that cannot be read is a warning and one that does not parse is an error, but both
    // give an empty list and the game goes on.
    if (!bytes) {
        engine::Debug::LogWarning("obstacle shapes: " + bytes.Error() + "; laid out at run time");
        return {};
    }
    const std::vector<std::uint8_t>& data = bytes.Value();
    auto shapes = ReadBakedShapes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!shapes) {
        engine::Debug::LogError(ShapesFilePath() + ": " + shapes.Error() +
                                "; obstacle shapes laid out at run time");
        return {};
    }
    return std::move(shapes).Value();
}

} // namespace

void RegisterObstacleShapes() {
    engine::TemplateRef cube = RegisterCube();
    const std::vector<BakedShape> baked = ReadShapesFile();
    for (const Source& s : Sources()) {
        const std::uint64_t fingerprint = ShapeFingerprint(*s.mesh, CubeEdge, ShapeScale);
        // An entry with the right name but another fingerprint counts as missing, so an old layout
        // is not used for a changed mesh.
        const auto found = std::find_if(baked.begin(), baked.end(), [&](const BakedShape& b) {
            return b.name == s.name && b.fingerprint == fingerprint;
        });
        std::vector<Vector3> cubes;
        if (found != baked.end()) {
            cubes = found->cubes;
        } else {
            // ReadShapesFile has already logged a missing or broken file, so this per-shape
            // warning is kept for when some layouts were read.
            if (!baked.empty())
                engine::Debug::LogWarning(std::string("obstacle shape ") + s.name +
                                          ": no layout of its mesh in " + ShapesFilePath() +
                                          " (stale); laid out at run time");
            // Only this path needs a physics world; a shape with a matching baked layout is
            // registered without one.
            if (!engine::PhysicsWorld::Current()) {
                engine::Debug::LogError(std::string("obstacle shape ") + s.path +
                                        " needs a physics world to be laid out; not registered");
                continue;
            }
            cubes = Generate(s.mesh);
        }
        // Reached only when the generator placed nothing, because the reader refuses a shape of
        // zero cubes.
        if (cubes.empty()) {
            engine::Debug::LogError(std::string("obstacle shape ") + s.path +
                                    " came out empty; not registered");
            continue;
        }
        engine::Resources::Register(s.path, ShapeTemplate(s.name, cube, std::move(cubes)));
    }
}

std::string BakeObstacleShapes() {
    std::vector<BakedShape> shapes;
    // Without a world the result is the heading comments alone, which read back as no shapes.
    if (!engine::PhysicsWorld::Current()) {
        engine::Debug::LogError("obstacle shapes need a physics world to be laid out; none baked");
        return WriteBakedShapes(shapes);
    }
    (void)RegisterCube(); // what CubeGenerator places
    for (const Source& s : Sources())
        shapes.push_back({s.name, ShapeFingerprint(*s.mesh, CubeEdge, ShapeScale), Generate(s.mesh)});
    return WriteBakedShapes(shapes);
}

} // namespace content::generated
