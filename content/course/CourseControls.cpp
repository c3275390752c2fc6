/*
 * Turns keys and on-screen buttons into the same calls on the character's touch input, and
 * switches one camera between two followers. Both input paths ask the builder for the input at
 * each press, so they reach the new character after a reset. View changes all go through Place,
 * driven by one flag, while the HUD follows the game's running state on its own.
 */
#include "content/course/CourseControls.h"

#include "content/common/CanvasParts.h"
#include "content/common/ScreenArt.h"
#include "content/course/CourseBuilder.h"
#include "content/course/CourseParts.h"
#include "framework/ui/BaseButtonScale.h"
#include "game/flow/GameManager.h"
#include "platform/core/Quaternion.h"
#include "platform/input/Input.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace content::parts;
namespace art = content::art;

namespace content::course {

// Only the top-down follower is given the target here. Place reads the chase holder's Target, so
// the caller has to set that one first.
void CourseView::Follow(engine::Transform& target) {
    if (Gulfway::TopDownCamera* top = topDown.Get()) top->Target = target;
    _topDown = false;
    Place(false);
}

void CourseView::Toggle() {
    _topDown = !_topDown;
    Place(_topDown);
}

void CourseView::Place(bool top) {
    Gulfway::CameraHolder* holder = chase.Get();
    Gulfway::TopDownCamera* down = topDown.Get();
    // The chase holder's target serves both views. Without it the camera keeps its position, but
    // the followers and the rotation still change.
    const engine::Transform* target = holder ? holder->Target.Get() : nullptr;
    engine::Transform& t = GetTransform();
    // The two followers are enabled in opposition, so they never both move the one camera.
    if (holder) holder->SetEnabled(!top);
    if (down) down->SetEnabled(top);
    if (GameObject* buttons = turnButtons.Get()) buttons->SetActive(top);
    // For a character at (0, 0.95, 20) the chase camera lands at (0, 5.15, 12.5) and the top-down
    // one at (0, 15.95, 14).
    if (target) t.SetPosition(target->Position() + (top ? TopDownOffset : ChaseOffset));
    t.SetRotation(engine::Quaternion::Euler(top ? TopDownEuler : ChaseEuler));
}

void CourseView::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::V)) Toggle();
}

void CourseKeyboard::Update() {
    Gulfway::PlayerInput* source = keys.Get();
    CourseBuilder* b = builder.Get();
    Gulfway::MobilePlayerInput* input = b ? b->Input() : nullptr;
    // The input is null between a teardown and the next build, and keys pressed then are dropped.
    if (!source || !input) return;
    if (source->Jump()) input->MakeJump();
    if (source->Dash()) input->MakeDash();
    if (source->DropCarryItem()) input->DropOrCarryOnButton();
}

namespace {

template <class F>
void Button(engine::Transform& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
            const char* label, Color color, F onClick) {
    GameObject& go = Node(parent, name, anchor, position, size);
    AddButton<Torvane::UI::BaseButtonScale>(go, color, art::Disc(), std::move(onClick));
    // The label scales with the button: a height of 260 gives a text size of 62.4.
    AddLabel<engine::Text>(Node(T(go), "Label", Centre, {0, 0}, size), label, {.size = size.y * 0.24f});
}

void HoldButtonAt(engine::Transform& parent, const char* name, Vector2 position, const char* label,
                  std::function<void(bool)> onHold) {
    GameObject& go = Node(parent, name, Bottom, position, {170, 170});
    // The disc must be a raycast target for the pointer to reach the hold component on the same
    // object.
    AddPicture(go, Color(0.2f, 0.25f, 0.45f, 0.85f), art::Disc()).raycastTarget = true;
    go.AddComponent<HoldButton>().onHold = std::move(onHold);
    AddLabel<engine::Text>(Node(T(go), "Label", Centre, {0, 0}, {170, 170}), label, {.size = 44});
}

} // namespace

engine::GameObject& BuildButtons(engine::Transform& canvas, CourseBuilder& builder, CourseView& view) {
    GameObject& controls = Stretch(canvas, "CourseButtons");
    engine::Transform& c = T(controls);
    // The callbacks outlive this call, so they capture Refs by value and test them at each press
    // rather than holding plain references.
    const engine::Ref<CourseBuilder> b(builder);
    const engine::Ref<CourseView> v(view);
    const Vector2 bottomRight{1, 0}, bottomLeft{0, 0}, topRight{1, 1};
    Button(c, "JumpButton", bottomRight, {-190, 210}, {260, 260}, "JUMP", Color(0.3f, 0.75f, 0.4f, 0.92f),
           [b] {
               if (b && b->Input()) b->Input()->MakeJump();
           });
    Button(c, "DashButton", bottomRight, {-200, 470}, {200, 200}, "DASH", Color(1.0f, 0.6f, 0.16f, 0.92f),
           [b] {
               if (b && b->Input()) b->Input()->MakeDash();
           });
    Button(c, "CarryButton", bottomLeft, {180, 210}, {220, 220}, "CARRY", Color(0.62f, 0.4f, 0.95f, 0.92f),
           [b] {
               if (b && b->Input()) b->Input()->DropOrCarryOnButton();
           });
    Button(c, "ViewButton", topRight, {-120, -420}, {170, 170}, "VIEW", Color(0.22f, 0.27f, 0.45f, 0.9f),
           [v] {
               if (v) v->Toggle();
           });
    GameObject& turn = Stretch(c, "TurnButtons");
    // Copied now, so the view's topDown must be assigned before the buttons are built; a later
    // assignment would not reach the turn buttons.
    const engine::Ref<Gulfway::TopDownCamera> top = view.topDown;
    HoldButtonAt(T(turn), "TurnLeft", {-110, 150}, "<", [top](bool held) {
        if (top) top->MobileToLeft(held);
    });
    HoldButtonAt(T(turn), "TurnRight", {110, 150}, ">", [top](bool held) {
        if (top) top->MobileToRight(held);
    });
    view.turnButtons = turn;
    // Matches the view's initial chase state; from here on Place shows and hides them.
    turn.SetActive(false);
    return controls;
}

void CourseHud::LateUpdate() {
    const int running = GameManager::IsRunning() ? 1 : 0;
    // Acts on changes only. The initial -1 equals neither 0 nor 1, so the first frame always
    // applies a state; a part added later waits for the next change.
    if (running == _shown) return;
    _shown = running;
    for (const engine::Ref<GameObject>& part : parts)
        if (GameObject* go = part.Get()) go->SetActive(running != 0);
}

} // namespace content::course
