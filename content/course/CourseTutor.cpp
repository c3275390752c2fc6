#include "content/course/CourseTutor.h"

#include "content/course/CourseBuilder.h"
#include "content/course/CourseLevels.h"
#include "game/flow/GameManager.h"
#include "kit/movement/MovementCharacterController.h"

namespace content::course {

void CourseTutor::Awake() {
    if (CourseLevels().empty()) return;
    const std::vector<Gap> gaps = GapsOf(CourseLevels().front());
    if (!gaps.empty()) _firstGap = gaps.front().start;
}

void CourseTutor::Update() {
    int show = 0;
    const CourseBuilder* builder = CourseBuilder::Instance();
    const Gulfway::MovementCharacterController* movement = builder ? builder->Movement() : nullptr;
    if (GameManager::IsRunning() && movement && builder->LevelIndex() == 0 && _firstGap) {
        const float z = movement->GetTransform().Position().z;
        show = z < *_firstGap - PromptLead ? 1 : z < *_firstGap ? 2 : 0;
    }
    if (show == _shown) return;
    _shown = show;
    if (engine::GameObject* go = gestures.Get()) go->SetActive(show == 1);
    if (engine::GameObject* go = prompt.Get()) go->SetActive(show == 2);
}

} // namespace content::course
