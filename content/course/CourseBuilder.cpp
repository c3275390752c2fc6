/*
 * Rebuilds the course from nothing at every reset. The pre-reset event tears the old run down; the
 * post-reset event tears down once more, picks a level by the wrapped index, builds its pieces and
 * bounds under one root, and then makes a new character. Root and character are kept in Refs, so
 * the getters and Progress follow the latest build. Shadow, cameras and help overlay are wired
 * last, because they need both the finished root and the finished character.
 */
#include "content/course/CourseBuilder.h"

#include <algorithm>

#include "content/common/BlobShadow.h"
#include "content/course/CourseControls.h"
#include "content/course/CourseParts.h"
#include "content/course/CoursePieces.h"
#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/flow/LevelsManager.h"
#include "kit/movement/KitNames.h"
#include "platform/core/Debug.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animator.h"

using content::Part;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Torvane::Events;

namespace content::course {
namespace {

// Makes a new material on each call, so pieces share one only by being handed the same look.
engine::MaterialPtr Mat(Color color, const char* name) {
    auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit, color);
    m->name = name;
    return m;
}

/// The crate clones a spawner leaves at the scene root.
constexpr const char* kCrateClone = "Crate(Clone)";

// A limb hung from its joint, so the pose swings it from the shoulder or the hip.
void Limb(Transform& parent, const char* name, const CourseLook& look, Vector3 joint, float length,
          float width) {
    // The empty pivot sits at the joint and the mesh hangs below it, so rotating the pivot swings
    // the whole limb about its upper end.
    GameObject& pivot = GameObject::Create(name, parent);
    pivot.GetTransform().SetLocalPosition(joint);
    // The centre lies half a length below the joint. With a capsule mesh two units tall, an arm of
    // 0.46 gets a y scale of 0.23 and reaches from 0 down to -0.46.
    Part(pivot.GetTransform(), "Mesh", look.base.capsule, look.figure, {0, -length * 0.5f, 0},
         {width, length * 0.5f, width});
}

} // namespace

CourseLook MakeCourseLook() {
    CourseLook look;
    look.base = MakeSceneLook();
    look.track = Mat(Color(0.56f, 0.62f, 0.74f, 1), "CourseTrack");
    look.rail = Mat(Color(0.25f, 0.28f, 0.38f, 1), "CourseRail");
    look.gate = Mat(Color(0.3f, 0.82f, 0.45f, 1), "CourseGateOn");
    look.gateOff = Mat(Color(0.55f, 0.55f, 0.58f, 1), "CourseGateOff");
    look.pickup = Mat(Color(1.0f, 0.78f, 0.2f, 1), "CoursePickup");
    look.hazard = Mat(Color(0.93f, 0.3f, 0.32f, 1), "CourseHazard");
    look.zone = Mat(Color(0.45f, 0.7f, 1.0f, 1), "CourseZone");
    look.pad = Mat(Color(0.62f, 0.4f, 0.95f, 1), "CoursePad");
    look.crate = Mat(Color(0.78f, 0.55f, 0.3f, 1), "CourseCrate");
    look.box = Mat(Color(0.95f, 0.95f, 0.97f, 1), "CourseBox");
    look.finish = Mat(Color(1.0f, 0.85f, 0.2f, 1), "CourseFinish");
    look.figure = Mat(Color(0.16f, 0.18f, 0.24f, 1), "CourseFigure");
    return look;
}

void CourseBuilder::Awake() {
    // The latest builder to wake is the one Instance() returns; CourseClock finds the level index
    // through it.
    _instance = this;
    Events::GamePreReset += {this, &CourseBuilder::OnGamePreReset};
    Events::GamePostReset += {this, &CourseBuilder::OnGamePostReset};
}

void CourseBuilder::OnDestroy() {
    // Removes the same object and method pairs that Awake added, so the two lists have to change
    // together.
    Events::GamePreReset -= {this, &CourseBuilder::OnGamePreReset};
    Events::GamePostReset -= {this, &CourseBuilder::OnGamePostReset};
}

void CourseBuilder::OnGamePreReset() {
    Teardown();
}

void CourseBuilder::Teardown() {
    // At once, so that lookups by name during the next build never find the old level.
    if (GameObject* root = _root.Get()) engine::DestroyImmediate(*root);
    // The character is created without a parent, so destroying the course root does not take it
    // along.
    if (GameObject* character = _character.object.Get()) engine::DestroyImmediate(*character);
    // Spawned crates lie at the scene root and can only be found by name. The loop ends because
    // each crate is gone before the next Find; a deferred destroy would find the same one forever.
    while (GameObject* crate = GameObject::Find(kCrateClone))
        engine::DestroyImmediate(*crate);
}

void CourseBuilder::OnGamePostReset() {
    if (!look) {
        engine::Debug::LogError("CourseBuilder on \"" + Name() + "\" has no look; the course stays empty");
        return;
    }
    // Repeated here so that a post-reset without a pre-reset before it cannot stack a second level
    // on the first. After a normal pre-reset it finds little or nothing to remove.
    Teardown();
    const auto& levels = CourseLevels();
    // Wraps past the last level: with five levels, index 7 plays index 2. The list must not be
    // empty, since its size is the divisor.
    _levelIndex = Gulfway::LevelsManager::GetCurrentLevelIndex() % static_cast<int>(levels.size());
    // Made at the first build and kept, so later resets hand the same template to their pieces.
    if (!_crate) _crate = MakeCrateTemplate(look);
    const CourseLevel& level = levels[static_cast<std::size_t>(_levelIndex)];
    // Has to come before the character is wired up, because it sets the root used below for the
    // heading and the shadow.
    BuildLevel(level);
    _finishZ = FinishOf(level);
    _character = BuildCourseCharacter(*look);
    // Down the track whichever way the view looks: turning the top-down view looks around.
    if (Gulfway::MovementCharacterController* movement = _character.movement.Get())
        movement->Heading = _root->GetTransform();

    Transform& t = _character.object->GetTransform();
    // Under the course's root, so a reset's teardown takes it at once with the level.
    AddSurfaceShadow(t, 0.7f, CourseStart.y, &_root->GetTransform());
    if (Gulfway::CameraHolder* chase = chaseCamera.Get()) chase->Target = t;
    // Follow places the camera from the Target of the view's own chase holder, so that holder must
    // already have the new character. The line above sees to it when both refer to the same
    // holder.
    if (CourseView* v = view.Get()) v->Follow(t);
    if (Gulfway::UI::HelpUI* overlay = help.Get()) overlay->Player = _character.movement.Get();
}

float CourseBuilder::Progress() const {
    const GameObject* character = _character.object.Get();
    // Also covers the time before the first build: the finish is still 0, the length comes out
    // negative and the result is 0. With the start at z 2 and a finish at 102, a character at z 27
    // gives 25 / 100 = 0.25.
    const float length = _finishZ - CourseStart.z;
    if (!character || length <= 0) return 0;
    return std::clamp((character->GetTransform().Position().z - CourseStart.z) / length, 0.0f, 1.0f);
}

void CourseBuilder::BuildLevel(const CourseLevel& level) {
    GameObject& root = GameObject::Create("Course");
    _root = root;
    for (const Piece& piece : level.pieces)
        BuildPiece(*look, root.GetTransform(), piece, _crate);
    BuildBounds(*look, root.GetTransform(), level);
}

// Assembles the physics body, the figure and the carry and low points first, then the movement
// components that refer to them. The object has no parent, so the caller must destroy it.
CourseCharacter BuildCourseCharacter(const CourseLook& look, Vector3 at) {
    CourseCharacter c;
    GameObject& go = GameObject::Create(std::string(names::Player));
    c.object = go;
    // Built inactive, so every component wakes with all the others in place.
    go.SetActive(false);
    go.SetTag(std::string(Gulfway::KitNames::PlayerTag));
    Transform& t = go.GetTransform();
    t.SetPosition(at);

    auto& capsule = go.AddComponent<engine::CharacterController>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // A trigger, so it detects without blocking. Its centre is moved half a unit forward, which
    // makes it reach further ahead of the character than behind.
    auto& reach = go.AddComponent<engine::BoxCollider>(Vector3(2.2f, 2.4f, 2.6f));
    reach.SetIsTrigger(true);
    reach.SetCenter({0, -0.3f, 0.5f});

    GameObject& man = GameObject::Create(names::StickMan, t);
    Transform& m = man.GetTransform();
    // Half the capsule's height of 1.8, which puts the figure's origin at the capsule's bottom.
    // The legs hang 0.62 from hips at 0.64, so the feet end 0.02 above it.
    m.SetLocalPosition({0, -0.9f, 0});
    auto& animator = man.AddComponent<engine::Animator>();
    // Added before the body and limbs exist, which works only because the object is still inactive
    // and nothing wakes yet.
    man.AddComponent<CoursePose>();
    GameObject& body = GameObject::Create("Body", m);
    body.GetTransform().SetLocalPosition({0, 0.62f, 0});
    Part(body.GetTransform(), "Mesh", look.base.capsule, look.figure, {0, 0.3f, 0}, {0.36f, 0.3f, 0.28f});
    Part(m, "Head", look.base.sphere, look.base.skin, {0, 1.42f, 0}, {0.38f, 0.38f, 0.38f});
    Limb(m, "LeftArm", look, {-0.25f, 1.14f, 0}, 0.46f, 0.11f);
    Limb(m, "RightArm", look, {0.25f, 1.14f, 0}, 0.46f, 0.11f);
    Limb(m, "LeftLeg", look, {-0.1f, 0.64f, 0}, 0.62f, 0.13f);
    Limb(m, "RightLeg", look, {0.1f, 0.64f, 0}, 0.62f, 0.13f);

    GameObject& carry = GameObject::Create("CarryPoint", t);
    // At 0.75 ahead the point is clear of the capsule's radius of 0.4, so a carried object is held
    // in front of the body.
    carry.GetTransform().SetLocalPosition({0, 0.35f, 0.75f});
    GameObject& low = GameObject::Create("LowZonePosition", t);
    low.GetTransform().SetLocalPosition({0, -0.9f, 0});

    c.input = go.AddComponent<Gulfway::MobilePlayerInput>();
    auto& movement = go.AddComponent<Gulfway::MovementCharacterController>();
    movement.RunningSpeed = CourseRunningSpeed;
    movement.PlayerAnimator = animator;
    movement.LowZonePosition = low.GetTransform();
    movement.DashCooldown = 1.5f;
    movement.DragForce = {8, 0, 8}; // the dash's push lives on the drag: about DashForce units
    c.movement = movement;
    auto& hold = go.AddComponent<Gulfway::HoldObjects>();
    hold.CarryPosition = carry.GetTransform();
    hold.CarryMovementSpeed = 3.5f;
    c.hold = hold;
    c.controls = go.AddComponent<Gulfway::CharacterControls>();
    // Wakes the components, so the fields and references they rely on have to be set above this
    // line.
    go.SetActive(true);
    return c;
}

} // namespace content::course
