/*
 * Builds the runner as two separate trees, the player with its steered part, volumes and gun, and
 * the figure that stands on the tower, and returns references to the transforms the scene has to
 * wire up. Under the player, what hangs on the hole steers with it, while the road-down, recycler
 * and lane volumes hang on the player itself and keep their place across the road. The gun and its
 * projectile are templates, the projectile's being held by the gun's.
 */
#include "content/runner/RunnerPlayer.h"

#include <memory>

#include "content/common/BlobShadow.h"
#include "content/runner/RunnerLayers.h"
#include "game/common/Names.h"
#include "game/flow/Player.h"
#include "game/level/Hole.h"
#include "game/level/LaneTrigger.h"
#include "game/level/PlayerController.h"
#include "game/shooting/Gun.h"
#include "game/shooting/GunController.h"
#include "game/shooting/Projectile.h"
#include "game/stack/CubeEnabler.h"
#include "game/stack/GameOverManager.h"
#include "game/stack/RoadBlockController.h"
#include "game/stack/RoadDownKiller.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/TrailRenderer.h"

namespace content::runner {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// A body that follows its transform: neither forces nor gravity move it.
void Kinematic(GameObject& go) {
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
}

GameObject& Volume(Transform& parent, const char* name, int layer, Vector3 position, Vector3 size) {
    GameObject& go = GameObject::Create(name, parent);
    go.SetLayer(layer);
    go.GetTransform().SetLocalPosition(position);
    go.AddComponent<engine::BoxCollider>(size).SetIsTrigger(true);
    return go;
}

// The recipe copies look, because it runs later than this call and may outlive the caller's
// reference.
engine::TemplateRef ProjectileTemplate(const SceneLook& look) {
    return std::make_shared<engine::Template>("Projectile", [look](GameObject& root) {
        auto& projectile = root.AddComponent<Projectile>();
        // Shots react to the Wall layer alone, which in a wall stack belongs to its "Block" child.
        projectile.collisionMask = engine::LayerMask::Bit(layers::Wall);
        projectile.trailColour = Color(1.0f, 0.7f, 0.25f, 0.9f);
        Part(root.GetTransform(), "Ball", look.sphere, look.projectile, Vector3::Zero(),
             {0.35f, 0.35f, 0.35f});
        auto& trail = root.AddComponent<engine::TrailRenderer>();
        trail.SetSharedMaterial(look.trail);
        trail.time = 0.12f;
        trail.startWidth = 0.25f;
    });
}

engine::TemplateRef GunTemplate(const SceneLook& look) {
    // Made once outside the recipe, so the guns copied from this template share one projectile
    // template.
    engine::TemplateRef projectile = ProjectileTemplate(look);
    return std::make_shared<engine::Template>("Gun", [look, projectile](GameObject& root) {
        auto& gun = root.AddComponent<Gun>();
        gun.fireMode = Gun::FireMode::Auto;
        gun.projectile = projectile;
        // Eight shots a second, eight to a magazine: a strong wall costs a dozen cubes.
        gun.msBetweenShots = 120;
        gun.muzzleVelocity = 55;
        gun.burstCount = 3;
        gun.projectilesPerMag = 8;
        gun.reloadTime = 0.2f;
        Transform& t = root.GetTransform();
        Part(t, "Body", look.box, look.gun, Vector3::Zero(), {0.55f, 0.4f, 0.7f});
        // Turned 90 degrees about x, so the cylinder's long axis points forward along z and its y
        // scale sets the barrel's length.
        Part(t, "Barrel", look.cylinder, look.dark, {0, 0.02f, 0.5f}, {0.18f, 0.3f, 0.18f}, {90, 0, 0});
        Part(t, "Light", look.box, look.projectile, {0, 0.22f, -0.1f}, {0.2f, 0.05f, 0.2f});
        GameObject& muzzle = GameObject::Create("Muzzle", t);
        muzzle.GetTransform().SetLocalPosition({0, 0, 0.85f});
        // The muzzle is created inside the recipe, so each gun fires from its own.
        gun.projectileSpawn = {muzzle.GetTransform()};
    });
}

// A limb hung from its joint, so the pose swings it from the shoulder or the hip.
void Limb(Transform& parent, const char* name, const SceneLook& look, Vector3 joint, float length,
          float width) {
    GameObject& pivot = GameObject::Create(name, parent);
    // The pivot stands at the joint and the mesh hangs half a length below it. An arm 0.46 long
    // with its joint at 1.14 has its mesh centred at 0.91, so turning the pivot swings the far
    // end.
    pivot.GetTransform().SetLocalPosition(joint);
    Part(pivot.GetTransform(), "Mesh", look.capsule, look.stickMan, {0, -length * 0.5f, 0},
         {width, length * 0.5f, width});
}

Transform& BuildStickMan(Transform& orvo, const SceneLook& look) {
    GameObject& man = GameObject::Create(names::StickMan, orvo);
    Transform& t = man.GetTransform();
    t.SetLocalPosition({0, -0.25f, 0}); // feet on the top cube
    t.SetLocalScale({1.3f, 1.3f, 1.3f});
    man.AddComponent<engine::Animator>();
    man.AddComponent<engine::ProceduralPose>().parameters = {animator::IsRunning, animator::IsWon,
                                                             animator::IsLost};
    // This pivot stands at hip height and its mesh is raised 0.3 above it, so a turn bends the
    // body from the hips. The head and limbs hang on the figure instead and do not follow that
    // turn.
    GameObject& body = GameObject::Create("Body", t);
    body.GetTransform().SetLocalPosition({0, 0.62f, 0});
    Part(body.GetTransform(), "Mesh", look.capsule, look.stickMan, {0, 0.3f, 0}, {0.36f, 0.3f, 0.28f});
    // The scene looks this part up by name under the figure for the camera and the framing watch,
    // so its name and parent must stay.
    Part(t, "Head", look.sphere, look.skin, {0, 1.42f, 0}, {0.38f, 0.38f, 0.38f});
    Limb(t, "LeftArm", look, {-0.25f, 1.14f, 0}, 0.46f, 0.11f);
    Limb(t, "RightArm", look, {0.25f, 1.14f, 0}, 0.46f, 0.11f);
    // The leg ends at 0.64 - 0.62 = 0.02 in the figure's space, which puts the feet almost exactly
    // on its origin.
    Limb(t, "LeftLeg", look, {-0.1f, 0.64f, 0}, 0.62f, 0.13f);
    Limb(t, "RightLeg", look, {0.1f, 0.64f, 0}, 0.62f, 0.13f);
    return t;
}

} // namespace

RunnerRig BuildRunner(const SceneLook& look) {
    RunnerRig rig;
    GameObject& player = GameObject::Create(names::Player);
    Transform& p = player.GetTransform();
    p.SetPosition({0, 0.5f, 0});
    player.AddComponent<Player>().speed = 11;
    Kinematic(player);

    GameObject& hole = GameObject::Create(names::Hole, p);
    Transform& h = hole.GetTransform();
    hole.AddComponent<Gulfway::Hole>();
    auto& guns = hole.AddComponent<GunController>();
    hole.AddComponent<PlayerController>();

    GameObject& tower = GameObject::Create("Tower", h);
    // This scale doubles the offsets below it. The stacks' -1.135 becomes 2.27 under the hole, so
    // with the player at 0.5 the tower root starts at y = -1.77.
    tower.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& stacks = GameObject::Create("Stacks", tower.GetTransform());
    // Where the root stands when the loader hangs the cubes on it decides where they hang:
    // this height puts the top cube just under the road once the root is at -26.26.
    stacks.GetTransform().SetLocalPosition({0, -1.135f, 0.25f});
    Kinematic(stacks);

    // Its lower face is at 0.5 + 0.8 - 1.2 = 0.1, just clear of the road's surface at 0.
    GameObject& gameOver = Volume(h, names::GameOver, layers::Runner, {0, 0.8f, 2.1f}, {1.2f, 2.4f, 1.6f});
    gameOver.AddComponent<GameOverManager>();
    Kinematic(gameOver);
    // Spans y from -0.6 to 1.0, so it reaches below the road's surface as well as above it.
    GameObject& collector =
        Volume(h, names::Collector, layers::Collector, {0, -0.3f, 2.0f}, {1.4f, 1.6f, 1.6f});
    collector.AddComponent<CubeEnabler>();
    Kinematic(collector);

    GameObject& hold = GameObject::Create("WeaponHold", h);
    hold.GetTransform().SetLocalPosition({0, 2.3f, 3.2f});
    guns.weaponHold = hold.GetTransform();
    guns.allGuns = {GunTemplate(look)};

    GameObject& effects = GameObject::Create(names::Effects, h);
    effects.GetTransform().SetLocalPosition({0, -0.46f, 2.0f});
    // The rings start at zero scale and stay unseen until their scale is raised.
    for (const char* name : {"Ring0", "Ring1"})
        Part(effects.GetTransform(), name, look.ring, look.ringGlow, Vector3::Zero(), Vector3::Zero());
    // The tower's foot on the road (the effects point stands 0.04 over it), whatever its height;
    // midway between the road's top and its lane seams' (0.1 higher), so it meets neither.
    AddBlobShadow(effects.GetTransform(), 1.3f, 0.0f, 0.04f).above = 0.05f;

    // The top is at 0.5 - 30.62 + 29.88 = -0.24. Position and height must change together to keep
    // it there, since this face decides which tower cubes count as below the road.
    Volume(p, "RoadDown", layers::TowerSink, {1.5f, -30.62f, 2.0f}, {14, 59.76f, 8})
        .AddComponent<RoadDownKiller>();
    // Reaches from 15 to 17 behind the player, and its 16 of width is centred on 1.5, the middle
    // of the four lanes.
    Volume(p, "Recycler", layers::Volume, {1.5f, 2.0f, -16.0f}, {16, 8, 2})
        .AddComponent<RoadBlockController>();
    static constexpr const char* kLaneNames[] = {"0", "1", "2", "3"};
    // The lanes are centred at -3, 0, 3 and 6. At 3 wide their volumes touch at -1.5, 1.5 and 4.5
    // without a gap, and the steered runner crosses from one to the next.
    for (int lane = 0; lane < 4; ++lane)
        Volume(p, kLaneNames[lane], layers::Zone, {-3.0f + 3.0f * static_cast<float>(lane), 0.8f, 2.1f},
               {3, 1.2f, 1})
            .AddComponent<LaneTrigger>();

    // A root of its own, so the player's movement does not carry it along by parenting.
    GameObject& orvo = GameObject::Create(names::OrvoPlayer);
    orvo.GetTransform().SetPosition({0, 0.25f, 2});
    rig.stickMan = BuildStickMan(orvo.GetTransform(), look);
    // A "+1" rises from the top of the tower, over the runner's head and in its lane.
    GameObject::Create(names::PositiveDownPoint, orvo.GetTransform())
        .GetTransform()
        .SetLocalPosition({0, 2.1f, 0});
    GameObject::Create(names::PositiveUpPoint, orvo.GetTransform())
        .GetTransform()
        .SetLocalPosition({0, 3.6f, 0});

    rig.player = p;
    rig.hole = h;
    rig.stacks = stacks.GetTransform();
    rig.orvoPlayer = orvo.GetTransform();
    return rig;
}

} // namespace content::runner
