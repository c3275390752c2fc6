/*
 * Registers the course scene, builds its object graph when the scene is set up, and reads its
 * state back for bots and reports. BuildScene makes the managers, sounds, camera, screens and
 * input objects in turn, and hands references from one to the next: the canvas from the screens
 * carries the later read-outs and buttons, and the builder gets the camera, the view and the help
 * overlay. ReadCourse takes the opposite path, starting from the current builder and gathering
 * what the character's components say. Edited level files wait in a staging list until they are
 * applied.
 */
#include "content/course/CourseScene.h"

#include <memory>
#include <optional>

#include "content/common/CameraRig.h"
#include "content/common/CanvasParts.h"
#include "content/common/Hud.h"
#include "content/common/LevelFileWatcher.h"
#include "content/common/PauseMenu.h"
#include "content/common/Screens.h"
#include "content/common/SoundSet.h"
#include "content/course/CourseBuilder.h"
#include "content/course/CourseClock.h"
#include "content/course/CourseControls.h"
#include "content/course/CourseLevelFile.h"
#include "content/course/CourseLevels.h"
#include "content/course/CourseLives.h"
#include "content/course/CourseSigns.h"
#include "content/course/CourseSounds.h"
#include "content/course/CourseTouch.h"
#include "content/course/CourseTutor.h"
#include "game/audio/SoundManager.h"
#include "game/camera/CameraMain.h"
#include "game/camera/SlowMotionManager.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/screens/HelpUI.h"
#include "game/screens/SceneLoader.h"
#include "kit/input/PlayerInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "template/settings/GenerationManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::parts;

namespace content::course {
namespace {

// Gives the generation manager one default-constructed level entry per course level, so its level
// count matches the course's. OnValidate runs after the resize and so sees the full list.
std::shared_ptr<const Gulfway::GenerationSettings> MakeSettings() {
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "CourseGenerationSettings";
    settings->levels.resize(CourseLevels().size());
    settings->OnValidate();
    return settings;
}

// The help overlay's fuel read-out, at the left under the level bar.
engine::Text& FuelReadout(engine::Transform& canvas, CourseHud& shown) {
    // The panel goes into shown.parts, while the number label is returned so that the help overlay
    // can be bound to it. The caption is a separate label, so a new number never has to include
    // the word.
    GameObject& pill = Node(canvas, "FuelPanel", {0, 1}, {170, -420}, {280, 90});
    AddPanel(pill, Color(0.04f, 0.05f, 0.12f, 0.45f), 45);
    shown.parts.emplace_back(pill);
    AddLabel<engine::Text>(Node(T(pill), "Caption", Centre, {-60, 0}, {140, 80}), "FUEL", {.size = 38});
    return AddLabel<engine::Text>(Node(T(pill), "JetPackFuel", Centre, {60, 0}, {120, 80}), "0",
                                  {.size = 44});
}

// The lives left, under the fuel read-out.
engine::Text& LivesReadout(engine::Transform& canvas, CourseHud& shown) {
    // Built like the fuel panel but with a single label, which starts blank and becomes the
    // readout of CourseLives.
    GameObject& pill = Node(canvas, "LivesPanel", {0, 1}, {170, -520}, {280, 90});
    shown.parts.emplace_back(pill);
    AddPanel(pill, Color(0.04f, 0.05f, 0.12f, 0.45f), 45);
    return AddLabel<engine::Text>(Node(T(pill), "Lives", Centre, {0, 0}, {260, 80}), "", {.size = 40});
}

// The order matters: BuildScreens must come before whatever takes hud.canvas or its texts, the
// sign registry before the builder, and the builder before the buttons and the keyboard that refer
// to it.
void BuildScene(const std::shared_ptr<const CourseLook>& look) {
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<Gulfway::GenerationManager>().generationSettings = MakeSettings();
    managers.AddComponent<Gulfway::LevelsManager>();
    managers.AddComponent<Gulfway::CoinManager>();
    auto& gameManager = managers.AddComponent<GameManager>();

    // The music goes in when the sound manager is built; the course's effects are then appended to
    // that manager's list.
    AddCourseSounds(BuildSoundManager(CourseMusic()));

    // The runner's camera rig (sky, light, fog) on a root camera that the course moves.
    engine::Transform& cameraParent = GameObject::Create("CameraRig").GetTransform();
    GameObject& camera = BuildCamera(cameraParent);
    camera.GetTransform().SetParent(nullptr, true);
    // The runner's phase framings and slow motion have no part in the course.
    if (auto* framings = camera.GetComponent<Gulfway::CameraMain>()) engine::DestroyImmediate(*framings);
    if (auto* slowMotion = camera.GetComponent<Gulfway::SlowMotionManager>())
        engine::DestroyImmediate(*slowMotion);
    // Two camera followers sit on the same camera. The chase starts enabled and the top-down one
    // disabled, and CourseView holds both.
    auto& chase = camera.AddComponent<Gulfway::CameraHolder>();
    chase.Offset = ChaseOffset;
    chase.FollowRotation = false;
    chase.UpdateMode = Gulfway::CameraHolder::Modes::AfterFrame;
    chase.FollowPositionSpeed = 8;
    auto& top = camera.AddComponent<Gulfway::TopDownCamera>();
    top.SeeForward = 3;
    top.Smoothing = 4;
    top.TurnOffset = true; // turning looks around the character from every side
    top.SetEnabled(false);
    auto& view = camera.AddComponent<CourseView>();
    view.chase = chase;
    view.topDown = top;

    HudTexts hud = BuildScreens({.title = "COURSE",
                                 .tagline = "jump the gaps, reach the finish",
                                 .multiplierCaption = "SECONDS",
                                 .failHint = "out of lives",
                                 .store = false,
                                 .coins = false,
                                 .score = false,
                                 .stars = true});
    // The builder is looked up on each call because it is created further down, after this
    // callback is set. Until there is one, the progress reads 0.
    hud.game->progress = [] {
        const CourseBuilder* builder = CourseBuilder::Instance();
        return builder ? builder->Progress() : 0.0f;
    };
    WireHud(hud);
    // The touch surface under every screen: a tap starts a run or moves on after one, and
    // during a run it takes the one-thumb gestures.
    GameObject& surface = Stretch(*hud.canvas, names::Touchpad);
    surface.GetTransform().SetAsFirstSibling();
    // Fully transparent, yet it has to be a picture with raycastTarget set: that makes the
    // stretched surface a hit target for CourseTouch.
    AddPicture(surface, Color(0, 0, 0, 0)).raycastTarget = true;
    surface.AddComponent<CourseTouch>();

    GameObject& helpObject = GameObject::Create("HelpUI");
    auto& help = helpObject.AddComponent<Gulfway::UI::HelpUI>();
    auto& shown = helpObject.AddComponent<CourseHud>();
    help.JetPackFuel = FuelReadout(*hud.canvas, shown);
    // The help overlay's scene loader lives on the same object as the overlay itself.
    help.LoadSceneScript = helpObject.AddComponent<Gulfway::SceneLoader>();

    GameObject::Create("Signs").AddComponent<CourseSigns>(); // before the builder lays out a level
    auto& builder = GameObject::Create("_COURSE_BUILDER").AddComponent<CourseBuilder>();
    // The builder has only pointers and references to scene objects made above; the look is shared
    // with the registration and outlives a single build of the scene.
    builder.look = look;
    builder.chaseCamera = chase;
    builder.view = view;
    builder.help = help;
    // The button group joins the fuel panel in shown.parts, and the lives panel follows below, so
    // CourseHud holds all three as one list.
    shown.parts.emplace_back(BuildButtons(*hud.canvas, builder, view));
    // Escape belongs to the help overlay here (back to the scene chooser), not to the pause.
    BuildPauseMenu(*hud.canvas, gameManager, false);

    auto& lives = GameObject::Create("Lives").AddComponent<CourseLives>();
    lives.readout = LivesReadout(*hud.canvas, shown);
    // Over everything, and no hit target: it only tints the screen for a moment after a fall.
    lives.flash = AddPicture(Stretch(*hud.canvas, "FallFlash"), Color(0.9f, 0.1f, 0.1f, 0));

    BuildTutor(*hud.canvas);

    // The clock borrows the success screen's texts: the run's time takes the multiplier's place,
    // above the "SECONDS" caption set earlier, and the par goes into the success caption.
    auto& clock = GameObject::Create("Clock").AddComponent<CourseClock>();
    clock.txtTime = hud.successMultiplierText;
    clock.txtPar = hud.successCaption;
    clock.stars = hud.stars;

    // PlayerInput is added to the same object and handed to CourseKeyboard, which also gets the
    // builder.
    GameObject& keyboard = GameObject::Create("Keyboard");
    auto& keys = keyboard.AddComponent<CourseKeyboard>();
    keys.keys = keyboard.AddComponent<Gulfway::PlayerInput>();
    keys.builder = builder;
}

// A changed file is read when it is seen and laid in once the run ends: the builder takes its
// level from the played list at the reset.
void WatchLevels(const std::vector<std::filesystem::path>& watched) {
    // One slot per watched file, in the same order as the levels; an empty slot means nothing new.
    // Both callbacks share the list through the pointer, so it lives on after this function
    // returns. With three files, an edit to the second fills slot 1 only.
    auto pending = std::make_shared<std::vector<std::optional<CourseLevel>>>(watched.size());
    auto stage = [pending](const std::filesystem::path& file, std::size_t slot) -> std::string {
        // A level that can't be read or that has problems returns a message before the slot is
        // written, so a good version staged earlier stays in place. Of several problems, the first
        // is reported.
        auto level = ReadCourseLevel(file);
        if (!level) return level.Error();
        if (const auto problems = CourseLevelProblems(level.Value()); !problems.empty())
            return file.string() + ": " + problems.front();
        (*pending)[slot] = std::move(level).Value();
        // An empty message means the level was staged.
        return {};
    };
    auto apply = [pending] {
        for (std::size_t slot = 0; slot < pending->size(); ++slot)
            if (auto& level = (*pending)[slot]) {
                // Levels without a staged version are left as they are in the played list.
                UseCourseLevel(slot, std::move(*level));
                // Moving out of an optional doesn't empty it. Without this reset the next apply
                // would hand over the moved-from level again.
                level.reset();
            }
    };
    GameObject::Create("LevelWatcher").AddComponent<LevelFileWatcher>().Watch(watched, stage, apply);
}

} // namespace

// The look is made once, here, and shared by each build of the scene. The paths are moved into the
// callback, which keeps its own copy for as long as it is registered.
void Register(std::vector<std::filesystem::path> watched) {
    auto look = std::make_shared<const CourseLook>(MakeCourseLook());
    engine::SceneManager::Register(SceneName, [look, watched = std::move(watched)] {
        BuildScene(look);
        // With no files to watch, no watcher object is created.
        if (!watched.empty()) WatchLevels(watched);
    });
}

// Takes a fresh copy of the state on each call, so the caller can keep it without holding on to
// scene objects.
CourseSnapshot ReadCourse() {
    CourseSnapshot s;
    const CourseBuilder* builder = CourseBuilder::Instance();
    // A missing builder also gives a null movement, so the one check below covers both, and
    // builder can be used freely after it.
    const Gulfway::MovementCharacterController* m = builder ? builder->Movement() : nullptr;
    if (!m) return s;
    s.present = true;
    s.levelIndex = builder->LevelIndex();
    s.position = m->GetTransform().Position();
    s.grounded = m->IsGrounded();
    s.canControl = m->CanControl;
    // Needs both the ability and a cooldown that has run out: with CanDash true and 0.3 left on
    // the cooldown this is false, at 0 it is true.
    s.dashReady = m->CanDash && m->DashCooldown <= 0;
    s.airJumpLeft = m->HasAirJump();
    s.dashForce = m->DashForce;
    s.runningSpeed = m->RunningSpeed;
    s.fuel = m->JetPackFuel;
    // Controls, lives and the holding component are optional: where one is missing, its fields
    // keep their defaults while the rest of the snapshot is still filled.
    if (const Gulfway::CharacterControls* controls = builder->Controls()) {
        s.checkPointsReached = controls->CheckPointsReached();
        s.checkPointLoads = controls->CheckPointLoads();
    }
    if (const CourseLives* lives = CourseLives::Instance()) s.lives = lives->Lives();
    if (const Gulfway::HoldObjects* hold = builder->Hold()) {
        s.inReach = hold->CloseItem() != nullptr;
        // An item counts as carried only while the holder is also Busy. A current item without
        // that flag leaves the name empty.
        if (const GameObject* item = hold->CurrentItem.Get(); item && hold->Busy)
            s.carriedItem = item->Name();
    }
    return s;
}

} // namespace content::course
