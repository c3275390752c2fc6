/*
 * Describes each kind of road tile, effect and floating text as a template and defines the pools
 * that hand out their copies. DefineTilePools creates a holder for each pool, pairs it with a
 * template and returns the holders the scene refers to; MakeTowerCubeTemplate stands apart, as its
 * template goes to the level loader. The recipes run later than the functions that make them, so
 * they capture what they need by value. Layers decide what meets what, so a tile that must meet
 * two different things has a child for the second layer.
 */
#include "content/runner/RunnerTiles.h"

#include <memory>
#include <string>

#include "content/runner/RunnerEffects.h"
#include "content/runner/RunnerLayers.h"
#include "game/common/Names.h"
#include "game/common/Runner.h"
#include "game/level/LevelTiles.h"
#include "game/shooting/FireTriggerController.h"
#include "game/stack/CubeCube.h"
#include "game/stack/FaceCamera.h"
#include "game/stack/FinishMultiplier.h"
#include "game/stack/RotateCoin.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ProceduralBox.h"
#include "platform/render/Renderer.h"

namespace content::runner {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

engine::BoxCollider& Trigger(GameObject& go, Vector3 size, Vector3 center = Vector3::Zero()) {
    auto& box = go.AddComponent<engine::BoxCollider>(size);
    box.SetCenter(center);
    box.SetIsTrigger(true);
    return box;
}

void Kinematic(GameObject& go) {
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
}

// Puts the mesh on the object itself, where Part adds a child; the object's own scale therefore
// applies to the drawn mesh.
void Draw(GameObject& go, const engine::MeshPtr& mesh, const engine::MaterialPtr& material) {
    go.AddComponent<engine::MeshFilter>(mesh);
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
}

engine::TemplateRef Recipe(const char* name, engine::Template::Recipe recipe) {
    return std::make_shared<engine::Template>(name, std::move(recipe));
}

Transform& Holder(Transform& parent, const char* name) {
    return GameObject::Create(name, parent).GetTransform();
}

// A world label's canvas that keeps facing the camera.
void Billboard(engine::Text& label) {
    // The label's parent is its canvas, and turning that turns the whole label. A label without a
    // parent is left as it is.
    if (Transform* canvas = label.GetTransform().Parent()) canvas->GetGameObject().AddComponent<FaceCamera>();
}

void Define(const char* pool, engine::TemplateRef prefab, Transform& holder) {
    engine::ObjectPool::Define({pool, std::move(prefab), holder});
}

engine::TemplateRef RoadBlock(const SceneLook& look) {
    return Recipe("RoadBlock", [look](GameObject& root) {
        root.SetLayer(layers::Road);
        // The parts below inherit this scale. The seam's centre at 0.625 becomes 0.25 and its
        // height of 0.25 becomes 0.1, so it ends at 0.3 while the block's top is at 0.2.
        root.GetTransform().SetLocalScale({3, 0.4f, 3});
        Draw(root, look.box, look.road);
        root.AddComponent<engine::BoxCollider>();
        // A light seam on the lane's right edge keeps the four lanes readable; it stands 0.1 above
        // the road so the depth buffer never mixes the two.
        Part(root.GetTransform(), "Seam", look.box, look.white, {0.49f, 0.625f, 0}, {0.02f, 0.25f, 1.0f});
    });
}

// The loader scales a cube to (2, 0.5, 2.5); its mesh is sized so that the cube it shows is
// a tower cube resting on the road, while its volume keeps the loader's size.
engine::MeshPtr PickupCubeMesh() {
    // Lifted by 0.5, the box spans 0.04 to 0.96 in height. Scaled by (2, 0.5, 2.5) it measures 1.5
    // by 0.46 by 1.5, the size of the box in MakeTowerCubeTemplate, with its underside 0.02 above
    // the origin.
    engine::MeshPtr mesh = engine::Mesh::CreateBox({0.75f, 0.92f, 0.6f});
    for (Vector3& v : mesh->vertices)
        v.y += 0.5f;
    // The vertices were moved by hand, so the bounds still describe the unlifted box until they
    // are recomputed.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

engine::TemplateRef CubeTile(const SceneLook& look) {
    // Built once outside the recipe, so the pooled cubes share one mesh.
    engine::MeshPtr mesh = PickupCubeMesh();
    return Recipe(names::Cube, [look, mesh](GameObject& root) {
        root.SetLayer(layers::Cube);
        Draw(root, mesh, look.tower);
        Trigger(root, Vector3::One());
        Kinematic(root);
        root.AddComponent<CubeCube>();
    });
}

engine::TemplateRef CoinTile(const SceneLook& look) {
    return Recipe("Coin", [look](GameObject& root) {
        root.SetLayer(layers::Coin);
        // The trigger sits on the root and not on the turning child, so the volume stays still
        // while the coin spins.
        auto& sphere = root.AddComponent<engine::SphereCollider>(0.45f);
        sphere.SetCenter({0, 0.3f, 0});
        sphere.SetIsTrigger(true);
        Kinematic(root);
        // The coin turns on a child of its own: RotateCoin sets the whole world rotation.
        GameObject& spin = GameObject::Create("Spin", root.GetTransform());
        spin.AddComponent<RotateCoin>();
        spin.AddComponent<CoinSpin>();
        // Turned 90 degrees about x, so the thin cylinder stands on its edge with its flat faces
        // along z.
        Part(spin.GetTransform(), "Disc", look.cylinder, look.coin, {0, 0.3f, 0}, {0.45f, 0.05f, 0.45f},
             {90, 0, 0});
        Part(spin.GetTransform(), "Mark", look.box, look.gold, {0, 0.3f, -0.06f}, {0.09f, 0.26f, 0.02f});
    });
}

// A wall block: its first child shows the hit points, its second is what shots and the
// runner hit (layer 25); the fire zone in front of it switches the runner's gun on.
engine::TemplateRef WallStack(const SceneLook& look) {
    return Recipe("WallStack", [look](GameObject& root) {
        root.SetLayer(layers::Tile);
        auto& shape = root.AddComponent<engine::ProceduralBox>();
        shape.width = 2.6f;
        shape.height = ::runner::WallStackHeight;
        shape.depth = 2.6f;
        root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(look.wall);
        // Covers the same space as the block's trigger further down, but on the Tile layer, which
        // meets the recycler's volume. The block is on the Wall layer, which meets the runner; one
        // object cannot be on both layers.
        Trigger(root, {2.6f, ::runner::WallStackHeight, 2.6f});
        Transform& t = root.GetTransform();
        // Children are numbered in order of creation, so the label has to be made before the
        // block, and nothing may be added ahead of either. At z = -1.32 it stands just in front of
        // the wall's face at -1.3.
        Billboard(WorldLabel(t, "HitPoints", {0, 1.1f, -1.32f}, {2.4f, 1.4f}, "10", 120, Color::White()));
        root.AddComponent<WallBurst>();
        GameObject& block = GameObject::Create("Block", t);
        block.SetLayer(layers::Wall);
        Trigger(block, {2.6f, ::runner::WallStackHeight, 2.6f});
        GameObject& zone = GameObject::Create("FireZone", t);
        zone.SetLayer(layers::Zone);
        // Centred 15 in front of the wall and 27 long, it runs from z = -28.5 to -1.5. The runner
        // enters it well before the wall and leaves it 0.2 short of the wall's face.
        Trigger(zone, {1.2f, 5.0f, 27.0f}, {0, -0.25f, -15.0f});
        zone.AddComponent<FireTriggerController>();
        // The bands lie at heights -2.2, -0.8 and 0.6 relative to the wall's centre.
        for (int band = 0; band < 3; ++band)
            Part(t, "Band", look.box, look.dark, {0, -2.2f + 1.4f * static_cast<float>(band), -1.31f},
                 {2.62f, 0.08f, 0.02f});
    });
}

engine::TemplateRef SeparatorTile(const SceneLook& look, const char* name, float length) {
    return Recipe(name, [look, length](GameObject& root) {
        root.SetLayer(layers::Tile);
        // Only its far end meets the recycler, so it stays until the runner has passed it all.
        Trigger(root, {0.4f, 2.0f, 1.0f}, {0, 0, length * 0.5f - 0.5f});
        Part(root.GetTransform(), "Wall", look.box, look.separator, {0, -0.2f, 0}, {0.4f, 1.6f, length});
        // Slightly wider and longer than the wall, so its sides and ends stand clear of the wall's
        // faces instead of sharing their planes.
        Part(root.GetTransform(), "Stripe", look.box, look.separatorStripe, {0, 0.66f, 0},
             {0.44f, 0.14f, length + 0.02f});
    });
}

engine::TemplateRef WaterBlock(const SceneLook& look) {
    engine::MeshPtr fill = engine::Mesh::CreateBox({2.9f, 1.0f, 2.9f});
    return Recipe("WaterBlock", [look, fill](GameObject& root) {
        root.SetLayer(layers::FinishBlock);
        // The finish slots and the tenth section's final block share the FinishBlock layer, so the
        // tag is what marks this one as water.
        root.SetTag(names::WaterBlockTag);
        // Its own renderer is the cube that fills it; the water shows above the road. The road,
        // the seams, the water and a filled block's top lie 0.1 apart, so no depth buffer mixes
        // them.
        Draw(root, fill, look.tower);
        // Raised by 0.2, the volume spans -0.3 to 0.7 and so stands above both the water, which
        // ends at 0.4, and the filling cube, which ends at 0.5.
        Trigger(root, {2.9f, 1.0f, 2.9f}, {0, 0.2f, 0});
        Part(root.GetTransform(), "Water", look.box, look.water, {0, 0.38f, 0}, {2.98f, 0.04f, 2.98f});
    });
}

engine::TemplateRef FinishBlank(const SceneLook& look) {
    return Recipe("FinishBlank", [look](GameObject& root) {
        root.SetLayer(layers::Tile);
        Trigger(root, {2.9f, 0.3f, 2.9f}, {0, -0.15f, 0});
        for (int i = 0; i < 4; ++i) {
            // Index 0 is front left, 1 front right, 2 back left and 3 back right. Giving 0 and 3
            // the same material puts equal colours on the diagonal, which makes the checker
            // pattern.
            const float x = (i % 2 == 0) ? -0.73f : 0.73f, z = (i < 2) ? -0.73f : 0.73f;
            Part(root.GetTransform(), "Check", look.box, (i == 0 || i == 3) ? look.blank : look.white,
                 {x, -0.15f, z}, {1.44f, 0.2f, 1.44f});
        }
    });
}

engine::TemplateRef FinishGate(const SceneLook& look) {
    // The root has no trigger of its own; crossing the finish is sensed by the "Line" child alone.
    // The gate is built around its own x = 0, unlike a multiplier section, whose lanes run from -3
    // to 6.
    return Recipe(names::Finish, [look](GameObject& root) {
        Transform& t = root.GetTransform();
        Part(t, "PostLeft", look.box, look.white, {-6.4f, 3.5f, 0}, {0.6f, 7.0f, 0.6f});
        Part(t, "PostRight", look.box, look.white, {6.4f, 3.5f, 0}, {0.6f, 7.0f, 0.6f});
        Part(t, "Banner", look.box, look.blank, {0, 7.0f, 0}, {13.4f, 1.4f, 0.4f});
        WorldLabel(t, "Title", {0, 7.0f, -0.25f}, {12, 1.4f}, "FINISH", 120, Color::White());
        // Twelve squares one unit wide, centred from -5.5 to 5.5, cover -6 to 6, the same width as
        // the line's trigger.
        for (int i = 0; i < 12; ++i)
            Part(t, "Check", look.box, (i % 2 == 0) ? look.dark : look.white,
                 {-5.5f + static_cast<float>(i), 0.1f, 0}, {1.0f, 0.18f, 1.0f});
        GameObject& line = GameObject::Create("Line", t);
        line.SetLayer(layers::FinishLine);
        Trigger(line, {12, 3, 1}, {0, 1.5f, 0});
    });
}

// One multiplier section, a few cells long: four lanes of cells; each cell is a floor tile
// (child 0) over a slot (child 1) that a tower cube fills. The map loader opens a random run
// of slots per lane and closes every slot of the tenth, whose final block pays ten times.
engine::TemplateRef MultiplierSection(const SceneLook& look) {
    return Recipe(names::FinishMultiplierPrefix, [look](GameObject& root) {
        Transform& t = root.GetTransform();
        auto& fm = root.AddComponent<FinishMultiplier>();
        // The look must hold at least one finish material, because front() on an empty list is
        // undefined.
        const engine::MaterialPtr& first = look.finishMaterials.front();
        constexpr float cellLength = LevelTiles::FinishCellLength;
        constexpr float length = LevelTiles::FinishMultiplierLength;
        GameObject& lanes = GameObject::Create(names::Lanes, t);
        for (int lane = 0; lane < 4; ++lane) {
            GameObject& laneObject = GameObject::Create("Lane" + std::to_string(lane), lanes.GetTransform());
            // The same centres as the runner's lane volumes: -3, 0, 3 and 6. Moving one set
            // without the other would put the slots out of line with the lanes.
            laneObject.GetTransform().SetLocalPosition({-3.0f + 3.0f * static_cast<float>(lane), 0, 0});
            for (int s = 0; s < LevelTiles::FinishCellsPerLane; ++s) {
                GameObject& cell = GameObject::Create("Cell", laneObject.GetTransform());
                // The half cell puts the first cell's near edge at z = 0, so the cells follow one
                // another from the section's origin without gaps.
                cell.GetTransform().SetLocalPosition({0, 0, cellLength * (0.5f + static_cast<float>(s))});
                // Its top 0.2 above the road: far enough for any depth buffer to keep them apart.
                Part(cell.GetTransform(), "Floor", look.box, first, {0, 0.1f, 0},
                     {2.9f, 0.2f, cellLength - 0.1f});
                // Made after the floor, so that it is child 1. It spans 0.01 to 0.51 in height and
                // so shows 0.31 above the floor's top at 0.2.
                GameObject& slot = Part(cell.GetTransform(), "Slot", look.box, look.tower, {0, 0.26f, 0},
                                        {1.5f, 0.5f, 1.5f});
                slot.SetLayer(layers::FinishBlock);
                // The size is in the slot's own scale of (1.5, 0.5, 1.5), so the volume measures
                // 2.4 by 1.0 by 1.5 in the cell.
                Trigger(slot, {1.6f, 2.0f, 1.0f});
            }
        }
        GameObject& other = GameObject::Create(names::Other, t);
        // Centred at half the length, the rails run from the section's start to its end. At -4.8
        // and 7.8 they are equally far from the middle at 1.5.
        Part(other.GetTransform(), "RailLeft", look.box, first, {-4.8f, 0.4f, length / 2},
             {0.4f, 0.8f, length});
        Part(other.GetTransform(), "RailRight", look.box, first, {7.8f, 0.4f, length / 2},
             {0.4f, 0.8f, length});
        // These references point to parts made in this same run of the recipe, so each section
        // refers to its own pillars and labels.
        fm.leftCube = Part(t, "LeftPillar", look.box, first, {-5.2f, 1.75f, 0.5f}, {1, 3.5f, 1});
        fm.rightCube = Part(t, "RightPillar", look.box, first, {8.2f, 1.75f, 0.5f}, {1, 3.5f, 1});
        fm.centerCube = Part(t, "Centre", look.box, look.white, {1.5f, 0.26f, 0.2f}, {12, 0.1f, 0.4f});
        fm.leftX = WorldLabel(t, "LeftX", {-5.2f, 4.3f, 0.5f}, {3, 1.2f}, "1X", 110, Color::White());
        fm.rightX = WorldLabel(t, "RightX", {8.2f, 4.3f, 0.5f}, {3, 1.2f}, "1X", 110, Color::White());
        GameObject& tenth = Part(t, "10th", look.box, look.gold, {1.5f, 0.6f, 3}, {12, 1.2f, 1});
        tenth.SetLayer(layers::FinishBlock);
        tenth.SetTag(names::FinalFinishTag);
        Trigger(tenth, Vector3::One());
        // The final block, its label and the confetti are built inactive, so a section shows none
        // of them until they are switched on.
        tenth.SetActive(false);
        // WorldLabel returns the text, whose parent is the canvas; the step up lets the whole
        // label be switched off at once.
        GameObject& tenthLabel =
            WorldLabel(t, names::Canvas10th, {1.5f, 3.2f, 3}, {8, 2}, "MAX", 180, Color(1, 0.85f, 0.2f, 1))
                .GetTransform()
                .Parent()
                ->GetGameObject();
        tenthLabel.SetActive(false);
        for (float x : {-5.2f, 8.2f}) {
            GameObject& confetti = GameObject::Create(names::Confetti, t);
            confetti.SetTag(names::ConfettiTag);
            confetti.GetTransform().SetLocalPosition({x, 4.0f, 1.0f});
            auto& burst = Burst(confetti, look.confetti, 40, 9.0f, 0.25f, 1.6f);
            burst.coneAngle = 35.0f;
            burst.gravityModifier = 0.6f;
            // The green part depends on the side: 0.4 for the burst on the left at x = -5.2 and
            // 0.7 for the one on the right at 8.2.
            burst.startColor = Color(1, 0.4f + 0.3f * (x > 0 ? 1.0f : 0.0f), 0.3f, 1);
            confetti.SetActive(false);
        }
    });
}

engine::TemplateRef Particles(const char* name, const engine::MaterialPtr& material, int count, float speed,
                              float size) {
    return Recipe(name, [material, count, speed, size](GameObject& root) {
        Burst(root, material, count, speed, size, 0.8f);
    });
}

// The recipe keeps the text as a bare pointer, so callers must pass a string that lives as long as
// the template, such as a literal.
engine::TemplateRef FloatingText(const char* name, const char* text, Color color) {
    return Recipe(name, [text, color](GameObject& root) {
        Billboard(WorldLabel(root.GetTransform(), "Label", Vector3::Zero(), {2.4f, 1.2f}, text, 120, color));
    });
}

} // namespace

// The scene gives this template to the loader as playerStack, so no pool is defined for it here.
// The mesh is made once and shared by its copies.
engine::TemplateRef MakeTowerCubeTemplate(const SceneLook& look) {
    // A hair shorter than the 0.5 spacing, so the stacked cubes read as separate cubes.
    engine::MeshPtr cube = engine::Mesh::CreateBox({1.5f, 0.46f, 1.5f});
    return Recipe("PlayerStack", [look, cube](GameObject& root) {
        root.SetLayer(layers::TowerCube);
        Draw(root, cube, look.tower);
        // A little shorter than the cube, so the road-down volume tells the cubes apart.
        Trigger(root, {1.4f, 0.48f, 1.4f});
    });
}

// The holders are created first because each pool definition needs its own. Both parents must
// already exist: poolRoot takes the tiles and effects, and steered takes the floating texts.
TileHolders DefineTilePools(const SceneLook& look, Transform& poolRoot, Transform& steered) {
    TileHolders h;
    Transform& cubes = Holder(poolRoot, "CubesHolder");
    Transform& coins = Holder(poolRoot, "CoinsHolder");
    Transform& road = Holder(poolRoot, "RoadBlocksHolder");
    Transform& walls = Holder(poolRoot, "WallStackHolders");
    Transform& water = Holder(poolRoot, "WaterBlocksHolder");
    Transform& finish = Holder(poolRoot, "FinishHolder");
    Transform& multipliers = Holder(poolRoot, "FinishMultipliersHolder");
    Transform& blanks = Holder(poolRoot, "FinishBlankHolders");
    Transform& separators = Holder(poolRoot, "SeparatorHolders");
    Transform& smallSeparators = Holder(poolRoot, "SmallSeparatorHolders");
    Transform& particles = Holder(poolRoot, "CubeParticlesHolder");
    Transform& coinEffects = Holder(poolRoot, "CoinEffectsHolder");
    // Under the steered object, so a "+1" keeps to the tower's lane as the runner steers on.
    Transform& plusOnes = Holder(steered, "FloatingPlusOneHolder");
    Transform& minuses = Holder(steered, "FloatingMinusHolder");

    Define(pools::Cubes, CubeTile(look), cubes);
    Define(pools::Coins, CoinTile(look), coins);
    Define(pools::RoadBlocksHolder, RoadBlock(look), road);
    Define(pools::WallStackHolders, WallStack(look), walls);
    Define(pools::WaterBlocksHolder, WaterBlock(look), water);
    Define(pools::Finish, FinishGate(look), finish);
    Define(pools::FinishMultipliers, MultiplierSection(look), multipliers);
    Define(pools::FinishBlankHolders, FinishBlank(look), blanks);
    // The two separators share a recipe and differ only in name and length, which also moves the
    // trigger to the right end.
    Define(pools::Separators, SeparatorTile(look, "SeparatorTile", 29.0f), separators);
    Define(pools::SmallSeparators, SeparatorTile(look, "SmallSeparatorTile", 17.0f), smallSeparators);
    Define(pools::CubeParticles, Particles("CubeParticles", look.particle, 18, 6.0f, 0.3f), particles);
    Define(pools::CoinEffects, Particles("CoinEffect", look.gold, 12, 4.0f, 0.18f), coinEffects);
    Define(pools::FloatingPlusOneHolder, FloatingText("FloatingPlusOne", "+1", Color(0.55f, 1.0f, 0.45f, 1)),
           plusOnes);
    Define(pools::FloatingMinusHolder, FloatingText("FloatingMinus", "-1", Color(1.0f, 0.35f, 0.3f, 1)),
           minuses);

    // The holders of the particles, coin effects and floating texts are not returned; they are
    // passed on only through their pool definitions.
    h.cubes = cubes;
    h.coins = coins;
    h.roadBlocks = road;
    h.wallStacks = walls;
    h.waterBlocks = water;
    h.finish = finish;
    h.finishMultipliers = multipliers;
    h.finishBlanks = blanks;
    h.separators = separators;
    h.smallSeparators = smallSeparators;
    return h;
}

} // namespace content::runner
