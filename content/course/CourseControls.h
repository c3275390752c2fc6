// CourseControls: how a player drives the course character. On-screen buttons (jump, dash,
// carry, the view, and turning the top-down view) call the character's touch input source;
// the keyboard does the same through a PlayerInput (Space, F, K; V switches the view); the
// view switch moves the one main camera between its chase follower (CameraHolder) and its
// top-down follower (TopDownCamera), so the character keeps running along the camera's view.
#pragma once

#include <vector>

#include "game/camera/CameraHolder.h"
#include "game/camera/TopDownCamera.h"
#include "kit/input/PlayerInput.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace content::course {

class CourseBuilder;

/// Chase placement: behind and above the character, looking down the track.
inline constexpr engine::Vector3 ChaseOffset{0, 4.2f, -7.5f};
inline constexpr engine::Vector3 ChaseEuler{18, 0, 0};
/// Top-down placement (TopDownCamera keeps this offset from the character).
inline constexpr engine::Vector3 TopDownOffset{0, 15, -6};
inline constexpr engine::Vector3 TopDownEuler{65, 0, 0};

class CourseView : public engine::Component {
public:
    engine::Ref<Gulfway::CameraHolder> chase;
    engine::Ref<Gulfway::TopDownCamera> topDown;
    engine::Ref<engine::GameObject> turnButtons; ///< shown in the top-down view only

    /// Back to the chase view, placed at once behind `target`.
    void Follow(engine::Transform& target);
    /// Chase <-> top-down.
    void Toggle();
    /// Puts the camera where the current view wants it, at once (after the character is put
    /// back at a checkpoint).
    void Snap() { Place(_topDown); }
    [[nodiscard]] bool TopDown() const { return _topDown; }

    void Update() override;

private:
    void Place(bool topDown);
    bool _topDown = false;
};

/// The desktop keys for the same entry points as the buttons.
class CourseKeyboard : public engine::Component {
public:
    engine::Ref<Gulfway::PlayerInput> keys;
    engine::Ref<CourseBuilder> builder;
    void Update() override;
};

/// Shows the run's controls and read-outs only while a run goes on: the start, fail and
/// succeed screens have the screen to themselves.
class CourseHud : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> parts;
    /// After the frame's updates and callbacks: a run that ended this frame shows no controls
    /// under the screen that says so.
    void LateUpdate() override;

private:
    int _shown = -1; ///< -1 until the first frame decides
};

/// The on-screen buttons under `canvas`; they act on whatever character `builder` built last.
/// Returns their root.
engine::GameObject& BuildButtons(engine::Transform& canvas, CourseBuilder& builder, CourseView& view);

} // namespace content::course
