// CourseTutor: the first level teaches its first gap: a prompt to jump shows while the
// character runs up to it, and goes once it is crossed (or the run ends).
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace content::course {

/// How far before the first gap the prompt shows, world units (about a second and a half).
inline constexpr float PromptLead = 9;

class CourseTutor : public engine::Component {
public:
    engine::Ref<engine::GameObject> prompt;

    void Awake() override;
    void Update() override;

private:
    std::optional<float> _firstGap; ///< where the first level's first gap begins
    int _shown = -1;
};

} // namespace content::course
