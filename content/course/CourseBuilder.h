// CourseBuilder: lays out the course level being played and its character at every reset.
// At GamePreReset it removes the last run's level, character and spawned crates; at
// GamePostReset (the level index is fresh then) it builds the level of the wrapped index and
// a new character, and points the cameras, the help overlay and the buttons at it, so a run
// after a reset starts exactly as the first one did.
#pragma once

#include <memory>

#include "content/common/Parts.h"
#include "content/course/CourseLevels.h"
#include "game/camera/CameraHolder.h"
#include "game/camera/TopDownCamera.h"
#include "game/screens/HelpUI.h"
#include "kit/carry/HoldObjects.h"
#include "kit/controls/CharacterControls.h"
#include "kit/input/MobilePlayerInput.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace content::course {

class CourseView;

/// The meshes and materials the course is drawn with (shared by every build).
struct CourseLook {
    SceneLook base; ///< the runner's meshes and its plain materials
    engine::MaterialPtr track, rail, gate, gateOff, pickup, hazard, zone, pad, crate, box, finish, figure;
};
[[nodiscard]] CourseLook MakeCourseLook();

/// The parts of a course character.
struct CourseCharacter {
    engine::Ref<engine::GameObject> object;
    engine::Ref<Gulfway::MovementCharacterController> movement;
    engine::Ref<Gulfway::MobilePlayerInput> input;
    engine::Ref<Gulfway::HoldObjects> hold;
    engine::Ref<Gulfway::CharacterControls> controls;
};
/// Where each run starts: the capsule's centre over the first ground.
inline constexpr engine::Vector3 CourseStart{0, 0.95f, 2};
/// A course character (tagged "Player", named "Player", with its "StickMan" figure) at `at`.
CourseCharacter BuildCourseCharacter(const CourseLook& look, engine::Vector3 at = CourseStart);

class CourseBuilder : public engine::Component {
public:
    std::shared_ptr<const CourseLook> look;
    engine::Ref<Gulfway::CameraHolder> chaseCamera;
    engine::Ref<CourseView> view;
    engine::Ref<Gulfway::UI::HelpUI> help;

    [[nodiscard]] static CourseBuilder* Instance() { return _instance.Get(); }

    /// The current character's parts (empty between a teardown and the next build).
    [[nodiscard]] Gulfway::MovementCharacterController* Movement() const { return _character.movement.Get(); }
    [[nodiscard]] Gulfway::MobilePlayerInput* Input() const { return _character.input.Get(); }
    [[nodiscard]] Gulfway::HoldObjects* Hold() const { return _character.hold.Get(); }
    [[nodiscard]] Gulfway::CharacterControls* Controls() const { return _character.controls.Get(); }
    [[nodiscard]] int LevelIndex() const { return _levelIndex; }
    /// How far the character is from the start to the finish line, 0..1 (0 without a character).
    [[nodiscard]] float Progress() const;

    void Awake() override;
    void OnDestroy() override;
    void OnGamePreReset();
    void OnGamePostReset();

private:
    void Teardown();
    void BuildLevel(const CourseLevel& level);

    static inline engine::Ref<CourseBuilder> _instance;
    engine::Ref<engine::GameObject> _root;
    CourseCharacter _character;
    engine::TemplateRef _crate;
    int _levelIndex = 0;
    float _finishZ = 0;
};

} // namespace content::course
