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
    bool show = false;
    const CourseBuilder* builder = CourseBuilder::Instance();
    const Gulfway::MovementCharacterController* movement = builder ? builder->Movement() : nullptr;
    if (GameManager::IsRunning() && movement && builder->LevelIndex() == 0 && _firstGap) {
        const float z = movement->GetTransform().Position().z;
        show = z > *_firstGap - PromptLead && z < *_firstGap;
    }
    if (static_cast<int>(show) == _shown) return;
    _shown = static_cast<int>(show);
    if (engine::GameObject* go = prompt.Get()) go->SetActive(show);
}

} // namespace content::course
