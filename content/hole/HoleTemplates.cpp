/*
 * Builds the templates the hole scene is made from: the pooled pieces, registered as resources,
 * the finish line and the obstacle sets. The shape functions only return lists of spots and create
 * no objects. DataSet, SpinningSet and WheelSet keep such a list in a template, which copies it
 * into an ObstaclesHolder when it is built, while CrateSet creates its crates directly as physics
 * bodies. Builders run after the function that made them has returned, so they capture what they
 * need by value.
 */
#include "content/hole/HoleTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/common/BlobShadow.h"
#include "content/common/Parts.h"
#include "content/hole/CoinCatch.h"
#include "content/hole/HoleBomb.h"
#include "content/hole/HoleFinishLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/NonPoolableObstacle.h"
#include "template/obstacles/Obstacle.h"
#include "template/obstacles/ObstaclesHolder.h"
#include "template/obstacles/RotatableHolder.h"
#include "template/track/Road.h"

using engine::GameObject;
using engine::Template;
using engine::TemplateRef;
using engine::Vector3;
using Gulfway::GameLayers;
using Gulfway::ObstacleType;

namespace content::hole {
namespace {

constexpr float kPitch = CubeSize + 0.06f; // cube spacing: a hair apart, so they never touch

void Draw(GameObject& go, const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
    go.AddComponent<engine::MeshFilter>(mesh);
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
}

// A pooled obstacle: drawn on its root, a solid box and a body (made kinematic on retrieval).
template <class O>
void PooledObstacle(GameObject& root, const engine::MeshPtr& mesh, const engine::MaterialPtr& material,
                    Vector3 box) {
    Draw(root, mesh, material);
    root.AddComponent<engine::BoxCollider>(box);
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<O>();
}

// The piece starts at its own z = 0 and runs forward, which is why long parts are centred at half
// the length. Stripes and dashes are as thick as the surface but sit 0.01 higher, so their tops
// show instead of lying in the same plane. The dashes cover z 2 to 5, then 10 to 13, and so on.
void RoadPiece(GameObject& root, const HoleLook& look) {
    root.AddComponent<Gulfway::Road>();
    auto& t = root.GetTransform();
    const float length = static_cast<float>(RoadLength);
    Part(t, "Surface", look.box, look.road, {RoadCentreX, -0.05f, length / 2}, {RoadWidth, 0.1f, length});
    for (const float side : {-1.0f, 1.0f})
        Part(t, "Edge", look.box, look.roadStripe,
             {RoadCentreX + side * (RoadWidth / 2 - 0.25f), -0.04f, length / 2}, {0.3f, 0.1f, length});
    // Dashes down the middle, so the road visibly runs by.
    for (float z = 2; z < length; z += 8)
        Part(t, "Dash", look.box, look.roadStripe, {RoadCentreX, -0.04f, z + 1.5f}, {0.25f, 0.1f, 3});
}

} // namespace

// Each builder holds its own share of `look`, so the meshes and materials live as long as the
// registered templates do.
void RegisterPoolTemplates(const std::shared_ptr<const HoleLook>& look) {
    engine::Resources::Register("Hole/Road", std::make_shared<Template>("Road", [look](GameObject& root) {
                                    RoadPiece(root, *look);
                                }));
    // Several cube templates: the pool picks one at random for each new cube, so rows come out
    // in mixed colours.
    for (std::size_t i = 0; i < look->cubeColours.size(); ++i)
        engine::Resources::Register(
            "Hole/Cube" + std::to_string(i),
            std::make_shared<Template>(Gulfway::CubeObstacleName, [look, i](GameObject& root) {
                // The resource key differs by colour ("Hole/Cube0", "Hole/Cube1") while the
                // template name is the same for them all.
                PooledObstacle<Gulfway::ObstacleCube>(root, look->cube, look->cubeColours[i],
                                                      Vector3(CubeSize, CubeSize, CubeSize));
            }));
    engine::Resources::Register(
        "Hole/Black", std::make_shared<Template>("Black", [look](GameObject& root) {
            root.SetLayer(GameLayers::Cube); // with the cubes: kinematic, they touch nothing
            PooledObstacle<Gulfway::ObstacleBlack>(root, look->cube, look->black,
                                                   Vector3(CubeSize, CubeSize, CubeSize));
            root.AddComponent<HoleBomb>();
        }));
    engine::Resources::Register(
        "Hole/Coin", std::make_shared<Template>("Coin", [look](GameObject& root) {
            root.SetLayer(GameLayers::Cube); // with the cubes: kinematic, they touch nothing
            // The box is thin in y because the coin lies flat in its own frame; the shapes that
            // want it upright turn it 90 degrees about x.
            PooledObstacle<Gulfway::ObstacleCoin>(root, look->coin, look->gold, Vector3(0.64f, 0.12f, 0.64f));
            root.AddComponent<CoinCatch>();
            // Coins hang in the air and ride the wheels: their shadows say how high. One per
            // pooled coin, made once with it, hidden while the coin waits in its pool and kept
            // across scene loads as the coin is. The ground is flat: no ray needed to find it.
            engine::DontDestroyOnLoad(AddBlobShadow(root.GetTransform(), 0.3f, 0.0f, 0.32f).GetGameObject());
        }));
}

TemplateRef FinishTemplate(const std::shared_ptr<const HoleLook>& look) {
    return std::make_shared<Template>("FinishLine", [look](GameObject& root) {
        root.AddComponent<HoleFinishLine>();
        auto& t = root.GetTransform();
        // Tiles are one unit wide and laid from the road's left edge, so this count has to be
        // changed along with RoadWidth.
        constexpr int kColumns = 12;
        const float left = RoadCentreX - RoadWidth / 2;
        // Odd sums of row and column are dark, so the second row starts with the other colour and
        // the tiles form a checkerboard.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < kColumns; ++col)
                Part(t, "Tile", look->box, (row + col) % 2 ? look->finishDark : look->finishLight,
                     {left + 0.5f + static_cast<float>(col), 0.01f, 0.5f + static_cast<float>(row)},
                     {1, 0.02f, 1});
        // Posts stand 0.4 outside the road's edges and are 0.4 wide, so their outer faces are 0.6
        // out on each side. The banner's extra 1.2 of width reaches exactly to them.
        for (const float x : {left - 0.4f, left + RoadWidth + 0.4f})
            Part(t, "Post", look->box, look->post, {x, 2.5f, 1}, {0.4f, 5, 0.4f});
        Part(t, "Banner", look->box, look->post, {RoadCentreX, 4.8f, 1}, {RoadWidth + 1.2f, 0.8f, 0.2f});
    });
}

namespace shapes {

std::vector<Spot> Rows(float x, int count, int rows) {
    std::vector<Spot> spots;
    // The index of the row's middle, which centres the cubes on x: a count of 4 gives 1.5 and
    // offsets of -1.5, -0.5, 0.5 and 1.5 spacings.
    const float half = static_cast<float>(count - 1) / 2;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < count; ++i)
            spots.push_back({ObstacleType::Cube,
                             {x + (static_cast<float>(i) - half) * kPitch * 1.6f, CubeSize / 2,
                              static_cast<float>(r) * 2.2f}});
    return spots;
}

// Centred on x across its width, but in depth it starts at z = 0 and grows forward. The lowest
// centres are half a cube up, so the block rests on the road; 2 by 3 by 2 gives 12 spots.
std::vector<Spot> Block(float x, int w, int d, int h) {
    std::vector<Spot> spots;
    const float half = static_cast<float>(w - 1) / 2;
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < d; ++k)
            for (int i = 0; i < w; ++i)
                spots.push_back(
                    {ObstacleType::Cube,
                     {x + (static_cast<float>(i) - half) * kPitch,
                      CubeSize / 2 + static_cast<float>(y) * kPitch, static_cast<float>(k) * kPitch}});
    return spots;
}

// Each level is one cube shorter per side than the one below, and the single spot at the top is a
// coin. A base of 3 gives 9 + 4 cubes and 1 coin; a base of 1 is just the coin.
std::vector<Spot> Pyramid(float x, int base) {
    std::vector<Spot> spots;
    for (int level = 0; level < base; ++level) {
        const int side = base - level;
        const float half = static_cast<float>(side - 1) / 2;
        // Moves each level half a spacing forward so it sits centred on the one below. Across x,
        // `half` does the same job, as it is worked out again for each level.
        const float inset = static_cast<float>(level) * kPitch / 2;
        for (int k = 0; k < side; ++k)
            for (int i = 0; i < side; ++i)
                spots.push_back({level == base - 1 ? ObstacleType::Coin : ObstacleType::Cube,
                                 {x + (static_cast<float>(i) - half) * kPitch,
                                  CubeSize / 2 + static_cast<float>(level) * kPitch,
                                  inset + static_cast<float>(k) * kPitch},
                                 level == base - 1 ? Vector3(90, 0, 0) : Vector3()});
    }
    return spots;
}

std::vector<Spot> CoinLine(float x, int count) {
    std::vector<Spot> spots;
    // The count must not be negative: the cast would turn it into a huge size.
    spots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        spots.push_back({ObstacleType::Coin, {x, 0.45f, static_cast<float>(i) * 1.3f}, {90, 0, 0}});
    return spots;
}

// Even places get a stack of `layers` cubes and odd ones a single cube: 8 places with 3 layers
// give 4 * 3 + 4 = 16. An even count keeps the two alternating all the way round; with an odd one,
// the first and last places are both stacks. The ring is centred on the origin, so whatever holds
// it decides where it stands.
std::vector<Spot> Ring(float r, int count, int layers) {
    std::vector<Spot> spots;
    for (int i = 0; i < count; ++i) {
        // The angle in radians: place 1 of 8 is at 0.785, or 45 degrees. The rotation below is in
        // degrees, and its minus sign turns the cube's x axis out along the radius.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const int high = (i % 2 == 0) ? layers : 1;
        for (int y = 0; y < high; ++y)
            spots.push_back(
                {ObstacleType::Cube,
                 {r * std::cos(a), CubeSize / 2 + static_cast<float>(y) * kPitch, r * std::sin(a)},
                 {0, -a * 57.29578f, 0}});
    }
    return spots;
}

// A hub cube at the origin with spokes in the upright x-y plane, each ending in a coin. 4 spokes
// of length 3 give 1 + 12 = 13 spots, 4 of them coins. The lower spokes reach below the origin, so
// the pivot must be at least `length` spacings up, plus half a piece, to clear the road.
std::vector<Spot> Wheel(int spokes, int length) {
    std::vector<Spot> spots{{ObstacleType::Cube, {}}};
    for (int s = 0; s < spokes; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(spokes);
        for (int k = 1; k <= length; ++k) {
            const float r = static_cast<float>(k) * kPitch;
            spots.push_back({k == length ? ObstacleType::Coin : ObstacleType::Cube,
                             {r * std::cos(a), r * std::sin(a), 0},
                             {0, 0, a * 57.29578f}});
        }
    }
    return spots;
}

std::vector<Spot> Bombs(const std::vector<float>& xs, float z) {
    std::vector<Spot> spots;
    spots.reserve(xs.size());
    for (const float x : xs)
        spots.push_back({ObstacleType::Black, {x, CubeSize / 2, z}});
    return spots;
}

// `a` is taken by value, so the caller's list stays as it was unless it is moved in, and joining a
// list to itself works.
std::vector<Spot> With(std::vector<Spot> a, const std::vector<Spot>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace shapes

namespace {

// Fills three parallel lists in which one index describes one obstacle, so an entry must go into
// all of them together.
void Describe(Gulfway::ObstaclesHolder& holder, const std::vector<Spot>& spots) {
    for (const Spot& s : spots) {
        holder.obstacleTypes.push_back(s.type);
        holder.positions.push_back(s.position);
        holder.rotations.push_back(s.rotation);
    }
}

} // namespace

TemplateRef DataSet(const char* name, std::vector<Spot> spots) {
    // The list is moved into the builder and only read there, so every object built from the
    // template gets the same spots.
    return std::make_shared<Template>(name, [spots = std::move(spots)](GameObject& root) {
        Describe(root.AddComponent<Gulfway::ObstaclesHolder>(), spots);
    });
}

// The spinning part is a child placed at the pivot: the generator puts every set's root on
// the road's axis, and a spinning object turns about its own origin.
template <class Spinner>
TemplateRef Spinning(const char* name, Vector3 pivot, float speed, std::vector<Spot> spots) {
    return std::make_shared<Template>(name, [pivot, speed, spots = std::move(spots)](GameObject& root) {
        GameObject& spinner = GameObject::Create("Spinner", root.GetTransform());
        spinner.GetTransform().SetLocalPosition(pivot);
        // The holder goes on the spinner, not the root, so the spots are measured from the pivot.
        Describe(spinner.AddComponent<Gulfway::ObstaclesHolder>(), spots);
        spinner.AddComponent<Spinner>().rotationSpeed = speed;
    });
}

// The pivot stays at road height, so the spots keep the heights their shape gave them.
TemplateRef SpinningSet(const char* name, float x, float speed, std::vector<Spot> spots) {
    return Spinning<Gulfway::RotatableHolder>(name, {x, 0, 0}, speed, std::move(spots));
}

// Here y lifts the pivot, for shapes such as Wheel that are centred on their hub.
TemplateRef WheelSet(const char* name, float x, float y, float speed, std::vector<Spot> spots) {
    return Spinning<Gulfway::RotatableHolderHorizontal>(name, {x, y, 0}, speed, std::move(spots));
}

TemplateRef CrateSet(const std::shared_ptr<const HoleLook>& look, const char* name, float x, int w, int d,
                     int h) {
    return std::make_shared<Template>(name, [look, x, w, d, h](GameObject& root) {
        // The gap of 0.05 keeps neighbouring crates from overlapping when they are created.
        const float pitch = CrateSize + 0.05f;
        const float half = static_cast<float>(w - 1) / 2;
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < d; ++k)
                for (int i = 0; i < w; ++i) {
                    GameObject& crate = GameObject::Create("Crate", root.GetTransform());
                    crate.GetTransform().SetLocalPosition({x + (static_cast<float>(i) - half) * pitch,
                                                           CrateSize / 2 + static_cast<float>(y) * pitch,
                                                           static_cast<float>(k) * pitch});
                    Draw(crate, look->crate, look->crate_);
                    crate.AddComponent<engine::BoxCollider>(Vector3(CrateSize, CrateSize, CrateSize));
                    // The magnet's force is tuned to this mass: an impulse of 0.12 on 0.6 adds 0.2
                    // units per second each physics step.
                    crate.AddComponent<engine::Rigidbody>().SetMass(0.6f);
                    // CountUnder finds crates by this component, as they are in no holder's list;
                    // a set of 2 by 1 by 3 adds 6 to the level's total.
                    crate.AddComponent<Gulfway::NonPoolableObstacle>();
                    // Loose crates slide towards the hole and topple (one stacked on another
                    // has its shadow inside the one below).
                    AddBlobShadow(crate.GetTransform(), 0.55f, 0.0f, CrateSize / 2);
                }
    });
}

} // namespace content::hole
