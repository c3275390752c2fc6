// CourseTutor: the first level teaches the one-thumb gestures: they show from the start until
// the run-up to the first gap, where a prompt to jump takes over until the gap is crossed (or
// the run ends).
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace content::course {

/// How far before the first gap the prompt shows, world units (about a second and a half).
inline constexpr float PromptLead = 9;

class CourseTutor : public engine::Component {
public:
    engine::Ref<engine::GameObject> prompt;
    engine::Ref<engine::GameObject> gestures;

    void Awake() override;
    void Update() override;

private:
    std::optional<float> _firstGap; ///< where the first level's first gap begins
    int _shown = -1;                ///< 0 nothing, 1 the gestures, 2 the prompt
};

/// The prompt and the gestures panel on `canvas` (both hidden), and the tutor showing them.
CourseTutor& BuildTutor(engine::Transform& canvas);

} // namespace content::course
