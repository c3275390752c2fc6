// CourseSigns: the words over the course's pieces ("CHECKPOINT", "BUMPER", ...). Only the
// nearest sign ahead of the character shows, so two never stack on the screen, and a sign
// the camera comes close to shrinks with the distance, so it never grows past the size it
// has at SignFullSizeAt (it would otherwise fill the screen as the character runs under it).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace content::course {

/// How far ahead of the character a sign shows, world units.
inline constexpr float SignRange = 24;
/// Camera distance under which a sign shrinks, world units.
inline constexpr float SignFullSizeAt = 10;

/// On a sign's canvas: found by the scene's CourseSigns.
class CourseSign : public engine::Component {
public:
    void Awake() override;

    engine::Vector3 baseScale; ///< the canvas's scale as built
};

class CourseSigns : public engine::Component {
public:
    [[nodiscard]] static CourseSigns* Instance() { return _instance.Get(); }
    void Add(CourseSign& sign);

    void Awake() override;
    void LateUpdate() override;

private:
    static inline engine::Ref<CourseSigns> _instance;
    std::vector<engine::Ref<CourseSign>> _signs;
};

} // namespace content::course
