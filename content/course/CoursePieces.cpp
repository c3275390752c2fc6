/*
 * Turns the plain pieces of a level into scene objects. BuildPiece makes one piece from its kind,
 * using small helpers for the node, trigger, solid box, gate, label and pickup, and hands the
 * piece's value to the kit component that acts on it. MakeCrateTemplate supplies the crate that
 * both Crate and Spawner pieces use, so it has to exist before they are built. BuildBounds adds
 * what belongs to the whole level, the kill zone and the end wall. Heights are chosen against a
 * track top at y = 0.
 */
#include "content/course/CoursePieces.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/common/BlobShadow.h"
#include "content/course/CourseParts.h"
#include "content/course/CourseSigns.h"
#include "kit/carry/LoadableObject.h"
#include "kit/controls/CheckPoint.h"
#include "kit/zones/AbilitySwitches.h"
#include "kit/zones/Bounce.h"
#include "kit/zones/ChangeSpeedZone.h"
#include "kit/zones/JumpingPlatform.h"
#include "kit/zones/KillZone.h"
#include "kit/zones/ObjectMovementType.h"
#include "kit/zones/Pendulum.h"
#include "kit/zones/Pickups.h"
#include "kit/zones/SpawnItem.h"
#include "kit/zones/Teleport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

using content::Part;
using content::WorldLabel;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content::course {
namespace {

constexpr float kWidth = 2 * TrackHalfWidth;

// The position is in world space even when the parent is itself placed, which is why the spawn
// point and the confetti pass p.z again instead of an offset from their gate.
GameObject& Node(Transform& root, const char* name, Vector3 position) {
    GameObject& go = GameObject::Create(name, root);
    go.GetTransform().SetPosition(position);
    return go;
}

// A trigger reports contact without blocking, so a piece that must also be solid needs a second
// collider from Solid, as the crate has.
engine::BoxCollider& Volume(GameObject& go, Vector3 size) {
    auto& box = go.AddComponent<engine::BoxCollider>(size);
    box.SetIsTrigger(true);
    return box;
}

// The height is an offset from the object's own centre, not from the track. CourseSign goes on the
// label's parent object rather than on the text.
void Label(GameObject& go, const std::string& text, float height, Color color = Color::White()) {
    engine::Text& label = WorldLabel(go.GetTransform(), "Label", {0, height, 0}, {5, 0.8f}, text, 56, color);
    label.GetTransform().Parent()->GetGameObject().AddComponent<CourseSign>();
}

// A gate across the track: two posts and a bar, in `material`.
void Gate(const CourseLook& look, GameObject& go, const engine::MaterialPtr& material) {
    Transform& t = go.GetTransform();
    // Gates hang on nodes at y = 1.5, so taking 1.5 off brings the parts back to the track: the
    // posts run from 0 to 2.6 and the bar is centred on their tops.
    const float h = 2.6f;
    Part(t, "PostL", look.base.box, material, {-TrackHalfWidth, h / 2 - 1.5f, 0}, {0.2f, h, 0.2f});
    Part(t, "PostR", look.base.box, material, {TrackHalfWidth, h / 2 - 1.5f, 0}, {0.2f, h, 0.2f});
    Part(t, "Bar", look.base.box, material, {0, h - 1.5f, 0}, {kWidth, 0.2f, 0.2f});
}

// %g drops trailing zeros, so 3 reads "3" and 3.5 reads "3.5".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Builds all that the skill switches share and returns the component, because each switch type
// names its own flag differently and the caller has to set it. The gate's material and the ON or
// OFF text come from the same p.value as that flag, so the look and the effect agree. An empty
// `what` leaves the label out.
template <class Switch>
Switch& SkillGate(const CourseLook& look, Transform& root, const Piece& p, const std::string& what) {
    const bool on = p.value != 0;
    GameObject& go = Node(root, "SkillSwitch", {0, 1.5f, p.z});
    Volume(go, {kWidth, 3, 0.6f});
    Gate(look, go, on ? look.gate : look.gateOff);
    if (!what.empty()) Label(go, what + (on ? " ON" : " OFF"), 1.6f);
    auto& gate = go.AddComponent<Switch>();
    gate.DestroyIfActive = true;
    return gate;
}

// With the node at y = 0.9 the trigger spans 0.1 to 1.7 above the track, and 0.7 to each side of
// the gem.
void Pickup(const CourseLook& look, GameObject& go, const std::string& text) {
    Volume(go, {1.4f, 1.6f, 1.4f});
    Part(go.GetTransform(), "Gem", look.base.sphere, look.pickup, Vector3::Zero(), {0.7f, 0.7f, 0.7f});
    Label(go, text, 1.0f);
    AddSurfaceShadow(go.GetTransform(), 0.4f, 0.35f, go.GetTransform().Parent()); // a gem hangs in the air
}

// Collider and mesh take the same size, so what is seen is what blocks. No body is added here:
// callers whose object moves add a Rigidbody themselves.
void Solid(GameObject& go, const CourseLook& look, const engine::MaterialPtr& material, Vector3 size) {
    go.AddComponent<engine::BoxCollider>(size);
    Part(go.GetTransform(), "Mesh", look.base.box, material, Vector3::Zero(), size);
}

} // namespace

// The builder holds the look by shared pointer, not by reference, because a spawner can
// instantiate the template long after this call has returned.
engine::TemplateRef MakeCrateTemplate(const std::shared_ptr<const CourseLook>& look) {
    return std::make_shared<engine::Template>("Crate", [look](GameObject& root) {
        Solid(root, *look, look->crate, {0.8f, 0.8f, 0.8f});
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetMass(1);
        // The trigger reaches 0.7 past each side face of the 0.8 crate, so the player is noticed
        // before touching it.
        Volume(root, {2.2f, 1.6f, 2.2f}); // where its prompt shows
        // A crate is carried and thrown: its shadow tells where it will land.
        AddSurfaceShadow(root.GetTransform(), 0.55f, 0.4f);
        auto& loadable = root.AddComponent<Gulfway::LoadableObject>();
        loadable.RigidBodyComponent = body;
        loadable.PopUpText = std::make_shared<engine::Template>("CarryPrompt", [](GameObject& prompt) {
            WorldLabel(prompt.GetTransform(), "Text", {0, 1.6f, 0}, {4, 0.6f}, "CARRY?", 48,
                       Color(1, 0.9f, 0.3f, 1));
        });
    });
}

// Builds one piece under `root`. `crate` must be set for a Crate piece, which instantiates it at
// once; a Spawner just keeps it. The switch has no default, so a kind added to PieceKind builds
// nothing until it gets a case here.
void BuildPiece(const CourseLook& look, Transform& root, const Piece& p, const engine::TemplateRef& crate) {
    using K = PieceKind;
    switch (p.kind) {
    case K::Ground: {
        // Boxes grow from their centre while a piece's z is its near end, hence the half length:
        // ground from 42.5 to 75 is centred at 58.75. At y = -0.5 and 1 thick, its top lies at 0.
        GameObject& go = Node(root, "Ground", {0, -0.5f, p.z + p.length / 2});
        Solid(go, look, look.track, {kWidth, 1, p.length});
        for (const float side : {-1.0f, 1.0f}) {
            // Centred 0.15 outside the edge and 0.3 wide, the rail's inner face meets the edge and
            // the whole track width stays free.
            GameObject& rail =
                Node(root, "Rail", {side * (TrackHalfWidth + 0.15f), 0.25f, p.z + p.length / 2});
            Solid(rail, look, look.rail, {0.3f, 0.5f, p.length});
        }
        break;
    }
    case K::CheckPoint: {
        GameObject& go = Node(root, "CheckPoint", {0, 1.5f, p.z});
        Volume(go, {kWidth, 3, 1});
        // One unit above the track on its centre line, so a returning character is set down over
        // the ground rather than in it.
        GameObject& spawn = Node(go.GetTransform(), "SpawnPoint", {0, 1.0f, p.z});
        go.AddComponent<Gulfway::CheckPoint>().SpawnPoint = spawn.GetTransform();
        Gate(look, go, look.gate);
        Label(go, "CHECKPOINT", 1.6f);
        break;
    }
    case K::Sprint: {
        GameObject& go = Node(root, "Sprint", {p.x, 0.9f, p.z});
        Pickup(look, go, "SPRINT +" + Number(p.value));
        auto& sprint = go.AddComponent<Gulfway::Sprint>();
        sprint.SpeedPlus = p.value;
        break;
    }
    case K::Fuel: {
        GameObject& go = Node(root, "Fuel", {p.x, 0.9f, p.z});
        Pickup(look, go, "FUEL +" + Number(p.value));
        go.AddComponent<Gulfway::Fuel>().FuelValue = p.value;
        break;
    }
    case K::Invert: {
        GameObject& go = Node(root, "InvertControls", {p.x, 0.9f, p.z});
        // Track-wide, unlike the pickups' trigger, so stepping aside does not avoid it. It is
        // centred on p.x, so it covers both edges only when x is 0.
        Volume(go, {kWidth, 1.6f, 1.0f});
        Part(go.GetTransform(), "Gem", look.base.sphere, look.hazard, Vector3::Zero(), {0.7f, 0.7f, 0.7f});
        AddSurfaceShadow(go.GetTransform(), 0.4f, 0.35f, &root);
        // The kit inverts nothing: the gem says nothing it does not do.
        go.AddComponent<Gulfway::InvertControls>().InvertControlTime = p.value;
        break;
    }
    case K::SpeedZone: {
        // As with ground, z is the near end: z 84 with length 8 is centred at 88 and covers 84 to
        // 92.
        GameObject& go = Node(root, "SpeedZone", {0, 1.5f, p.z + p.length / 2});
        Volume(go, {kWidth, 3, p.length});
        // The sheet lies on the track with its top at 0.02, clear of the track's own surface so
        // the two do not flicker.
        Part(go.GetTransform(), "Floor", look.base.box, look.zone, {0, -1.49f, 0},
             {kWidth - 0.2f, 0.02f, p.length});
        Label(go, "SPEED " + Number(p.value), -0.6f, Color(0.2f, 0.25f, 0.5f, 1));
        go.AddComponent<Gulfway::ChangeSpeedZone>().ZoneSpeed = p.value;
        break;
    }
    case K::JumpPad: {
        GameObject& go = Node(root, "JumpingPlatform", {0, 0.2f, p.z});
        // Lies on the track from y = 0 to 0.4. Here z is the middle of the pad, which reaches 1.2
        // before and after it.
        Volume(go, {kWidth - 0.4f, 0.4f, 2.4f});
        Part(go.GetTransform(), "Pad", look.base.cylinder, look.pad, Vector3::Zero(),
             {kWidth - 0.8f, 0.1f, 2.2f});
        auto& platform = go.AddComponent<Gulfway::JumpingPlatform>();
        platform.JumpForze = p.value;
        platform.PlatformAnimator = go.AddComponent<engine::Animator>();
        Label(go, "JUMP PAD", 1.2f);
        break;
    }
    case K::Teleport: {
        GameObject& go = Node(root, "Teleport", {0, 1.5f, p.z});
        Volume(go, {kWidth, 3, 1});
        Gate(look, go, look.pad);
        Label(go, "TELEPORT", 1.6f);
        // The value is a place on the track, not a distance: a teleport at 78 with value 88 lands
        // at 88, beyond a gap from 80 to 86.
        GameObject& destination = Node(root, "TeleportDestination", {0, 1.0f, p.value});
        Part(destination.GetTransform(), "Pad", look.base.cylinder, look.pad, {0, -0.98f, 0}, {2, 0.02f, 2});
        auto& teleport = go.AddComponent<Gulfway::Teleport>();
        teleport.StartTeleport = 0.25f;
        teleport.TimeToControlPlayer = 0.5f;
        teleport.TeleportPosition = destination.GetTransform();
        break;
    }
    case K::Bouncer: {
        GameObject& go = Node(root, "Bouncer", {p.x, 0.7f, p.z});
        // Less than a third of the track wide: at x = 1.8 it covers 0.9 to 2.7, leaving the other
        // side open to run past.
        Solid(go, look, look.hazard, {1.8f, 1.4f, 1.0f});
        auto& bounce = go.AddComponent<Gulfway::Bounce>();
        bounce.force = 9;
        bounce.stunTime = 0.4f;
        Label(go, "BUMPER", 1.2f);
        break;
    }
    case K::Pendulum: {
        // The node is the pivot, high above the track. Arm and bob are its children, so turning it
        // swings both; at rest the bob's box hangs from y = 0.5 to 1.7, in the way of a runner.
        GameObject& go = Node(root, "Pendulum", {0, 6.5f, p.z});
        auto& pendulum = go.AddComponent<Gulfway::Pendulum>();
        pendulum.limit = 55;
        Part(go.GetTransform(), "Arm", look.base.box, look.rail, {0, -2.6f, 0}, {0.15f, 5.2f, 0.15f});
        GameObject& bob = GameObject::Create("Bob", go.GetTransform());
        bob.GetTransform().SetLocalPosition({0, -5.4f, 0});
        bob.AddComponent<engine::BoxCollider>(Vector3(1.2f, 1.2f, 1.2f));
        auto& body = bob.AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so the bob follows the pivot instead of falling away from
        // it as a body of its own.
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        Part(bob.GetTransform(), "Ball", look.base.sphere, look.hazard, Vector3::Zero(), {1.3f, 1.3f, 1.3f});
        auto& bounce = bob.AddComponent<Gulfway::Bounce>();
        bounce.force = 8;
        bounce.stunTime = 0.35f;
        AddSurfaceShadow(bob.GetTransform(), 0.8f, 0.65f, &root);
        break;
    }
    case K::Spawner: {
        GameObject& go = Node(root, "Spawner", {p.x, 1.2f, p.z});
        go.AddComponent<Gulfway::SpawnItem>().Item = crate;
        Part(go.GetTransform(), "Base", look.base.cylinder, look.gate, {0, -1.18f, 0}, {1.4f, 0.04f, 1.4f});
        Label(go, "CRATES", 1.2f);
        break;
    }
    case K::Crate:
        // Half the crate's height, so it starts resting on the track.
        crate->Instantiate({p.x, 0.4f, p.z}, engine::Quaternion::Identity(), &root);
        break;
    case K::LooseBox: {
        GameObject& go = Node(root, "LooseBox", {p.x, 0.5f, p.z});
        Solid(go, look, look.box, {1, 1, 1});
        // Left dynamic, so it can be pushed and can fall; it weighs twice what a crate does.
        go.AddComponent<engine::Rigidbody>().SetMass(2);
        AddSurfaceShadow(go.GetTransform(), 0.7f, 0.5f, &root);
        break;
    }
    case K::PushMode: {
        GameObject& go = Node(root, "PushMode", {0, 1.5f, p.z});
        Volume(go, {kWidth, 3, 0.6f});
        go.AddComponent<Gulfway::ObjectMovementType>().FixedMovement = p.value != 0;
        Gate(look, go, look.gate);
        Label(go, p.value != 0 ? "PUSH: STRAIGHT" : "PUSH: FORCE", 1.6f);
        break;
    }
    case K::SteepSlope: {
        // Tilted by 60 degrees, the box reaches about 1.49 below its centre, so at y = 1.3 its
        // lower end sinks into the track and leaves no lip. At x = 1.6 it covers 0.2 to 3, one
        // half of the track.
        GameObject& go = Node(root, "SteepSlope", {p.x, 1.3f, p.z});
        go.GetTransform().SetEulerAngles({-60, 0, 0});
        Solid(go, look, look.hazard, {TrackHalfWidth - 0.2f, 0.4f, 3.2f});
        Label(go, "TOO STEEP", 1.4f);
        break;
    }
    case K::Mover: {
        GameObject& go = Node(root, "Mover", {0, 0.6f, p.z});
        Solid(go, look, look.hazard, {1.6f, 1.2f, 1.2f});
        auto& body = go.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& shuttle = go.AddComponent<Shuttle>();
        // Shuttle writes the whole position each frame, so both ends must repeat the node's y and
        // z. Its centre travels from -2.1 to 2.1; with half the block's width, 0.8, that stops 0.1
        // short of the edges.
        shuttle.from = {-TrackHalfWidth + 0.9f, 0.6f, p.z};
        shuttle.to = {TrackHalfWidth - 0.9f, 0.6f, p.z};
        shuttle.speed = p.value;
        AddSurfaceShadow(go.GetTransform(), 0.95f, 0.6f, &root);
        break;
    }
    case K::JumpSwitch:
        SkillGate<Gulfway::HandleJumpSkill>(look, root, p, "JUMP").ActivateJump = p.value != 0;
        break;
    case K::DoubleJumpSwitch:
        SkillGate<Gulfway::HandleDoubleJumpSkill>(look, root, p, "AIR JUMP").ActivateDoubleJump =
            p.value != 0;
        break;
    case K::DashSwitch:
        SkillGate<Gulfway::HandelDashSkill>(look, root, p, "DASH").ActivateDash = p.value != 0;
        break;
    case K::JetpackSwitch:
        // The flag only: the kit has no flight, so a player sees a plain gate with no words.
        SkillGate<Gulfway::HandleJetpackSkill>(look, root, p, "").ActivateJetpack = p.value != 0;
        break;
    case K::SlowFallSwitch:
        // As inert to a player: a plain gate.
        SkillGate<Gulfway::HandleSlowFall>(look, root, p, "").ActivateSlowFall = p.value != 0;
        break;
    case K::AllSkillsSwitch:
        SkillGate<Gulfway::EnableDisableAllSkills>(look, root, p, "ALL SKILLS").EnableAllSkills =
            p.value != 0;
        break;
    case K::Finish: {
        GameObject& go = Node(root, "Finish", {0, 1.5f, p.z});
        Volume(go, {kWidth, 3, 1});
        auto& finish = go.AddComponent<CourseFinish>();
        Gate(look, go, look.finish);
        // A chequered line across the track, a banner over it and confetti from both posts.
        constexpr int kTiles = 12;
        // Twelve tiles of 0.5 fill the width of 6, centred from -2.75 to 2.75, in two rows that
        // meet at the finish line. The parity of row plus column alternates the materials.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < kTiles; ++col)
                Part(go.GetTransform(), "Tile", look.base.box, (row + col) % 2 ? look.figure : look.box,
                     {-TrackHalfWidth + (static_cast<float>(col) + 0.5f) * kWidth / kTiles, -1.49f,
                      (static_cast<float>(row) - 0.5f) * 0.5f},
                     {kWidth / kTiles, 0.02f, 0.5f});
        Part(go.GetTransform(), "Banner", look.base.box, look.hazard, {0, 1.5f, 0},
             {kWidth + 0.4f, 0.7f, 0.15f});
        for (std::size_t i = 0; i < finish.confetti.size(); ++i) {
            // World height again: just above the post tops at 2.6, left post first.
            GameObject& spray =
                Node(go.GetTransform(), "Confetti", {i ? TrackHalfWidth : -TrackHalfWidth, 2.7f, p.z});
            auto& burst = Burst(spray, look.base.confetti, 40, 8.0f, 0.22f, 1.6f);
            // CourseFinish plays the bursts on the crossing; left on, they would go off as soon as
            // the level is built.
            burst.playOnEnable = false;
            burst.randomSeed = static_cast<std::uint32_t>(17 + i); // draws nothing from the game's random
            burst.coneAngle = 35.0f;
            burst.gravityModifier = 0.6f;
            burst.startColor = i ? Color(1, 0.75f, 0.2f, 1) : Color(0.35f, 0.8f, 1, 1);
            finish.confetti[i] = burst;
        }
        Label(go, "FINISH", 2.4f, Color(1, 0.85f, 0.2f, 1));
        break;
    }
    }
}

// Takes the farthest ground end, so the order of the pieces does not matter.
void BuildBounds(const CourseLook& look, Transform& root, const CourseLevel& level) {
    float end = 0;
    for (const Piece& p : level.pieces)
        if (p.kind == PieceKind::Ground) end = std::max(end, p.z + p.length);
    GameObject& kill = Node(root, "KillZone", {0, -7, end / 2});
    // Reaches 40 past both ends of the track: with an end at 116 it is centred at 58 and runs from
    // -40 to 156. Its top is at y = -6, well below the track, so only a real fall meets it.
    Volume(kill, {80, 2, end + 80});
    kill.AddComponent<Gulfway::KillZone>();
    // Stands on the last stretch of ground, from 0.8 to 0.2 before its end, and is wide enough to
    // cover the rails as well.
    GameObject& wall = Node(root, "EndWall", {0, 1.5f, end - 0.5f});
    Solid(wall, look, look.box, {kWidth + 0.6f, 3, 0.6f}); // light, so the finish is not a dark slab
}

} // namespace content::course
