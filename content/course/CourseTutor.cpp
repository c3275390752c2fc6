/*
 * Shows one of two canvas objects while the first level runs: the gestures panel on the approach,
 * then the jump prompt over the last PromptLead units before the first gap. BuildTutor makes both
 * hidden and hands them to a new component. Awake looks up where the gap starts, and Update
 * compares the player's z with it and switches the objects when the choice changes.
 */
#include "content/course/CourseTutor.h"

#include "content/common/CanvasParts.h"
#include "content/course/CourseBuilder.h"
#include "content/course/CourseLevels.h"
#include "game/flow/GameManager.h"
#include "kit/movement/MovementCharacterController.h"

namespace content::course {

void CourseTutor::Awake() {
    if (CourseLevels().empty()) return;
    const std::vector<Gap> gaps = GapsOf(CourseLevels().front());
    // Stays empty when the level has no gap, and Update then shows nothing.
    if (!gaps.empty()) _firstGap = gaps.front().start;
}

void CourseTutor::Update() {
    int show = 0;
    const CourseBuilder* builder = CourseBuilder::Instance();
    const Gulfway::MovementCharacterController* movement = builder ? builder->Movement() : nullptr;
    if (GameManager::IsRunning() && movement && builder->LevelIndex() == 0 && _firstGap) {
        const float z = movement->GetTransform().Position().z;
        // For a gap starting at 40 the gestures show below 31, the prompt from 31 to just under
        // 40, and nothing from 40 on.
        show = z < *_firstGap - PromptLead ? 1 : z < *_firstGap ? 2 : 0;
    }
    // _shown starts at -1, which matches no choice, so the first Update sets both objects.
    if (show == _shown) return;
    _shown = show;
    if (engine::GameObject* go = gestures.Get()) go->SetActive(show == 1);
    if (engine::GameObject* go = prompt.Get()) go->SetActive(show == 2);
}

CourseTutor& BuildTutor(engine::Transform& canvas) {
    using namespace content::parts;
    // Over the track, clear of the buttons and the read-outs.
    engine::GameObject& prompt = Node(canvas, "JumpPrompt", Centre, {0, 120}, {900, 130});
    ShadowedLabel(T(prompt), "Text", Centre, {0, 0}, {900, 130}, "JUMP THE GAP: SWIPE UP",
                  {.size = 64, .color = kGold});
    prompt.SetActive(false);
    engine::GameObject& gestures = Node(canvas, "Gestures", Centre, {0, 200}, {900, 270});
    AddPanel(gestures, engine::Color(0.04f, 0.05f, 0.12f, 0.85f), 40);
    const char* lines[] = {"DRAG TO STEER", "SWIPE UP TO JUMP", "DOUBLE TAP TO DASH", "HOLD TO CARRY"};
    // The lines sit at 96, 32, -32 and -96, evenly about the panel's centre.
    for (int i = 0; i < 4; ++i)
        AddLabel<engine::Text>(
            Node(T(gestures), "Line", Centre, {0, 96 - 64 * static_cast<float>(i)}, {880, 64}), lines[i],
            {.size = 42});
    gestures.SetActive(false);
    auto& tutor = engine::GameObject::Create("Tutor").AddComponent<CourseTutor>();
    tutor.prompt = prompt;
    tutor.gestures = gestures;
    return tutor;
}

} // namespace content::course
