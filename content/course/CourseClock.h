// CourseClock: a course run's time, from the start tap to the finish in game time (a pause
// stops it), and the stars it earns against the level's par. Falls cost time, not stars
// directly: the return to the checkpoint is time spent. The succeed screen shows the time, the
// par and the best kept for the level.
#pragma once

#include "content/common/LevelStars.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace content::course {

struct CourseLevel;

/// Seconds a run of `level` may take for three stars: its length at the running speed and a
/// margin for the jumps, the pushes and the detours its pieces ask for.
[[nodiscard]] float ParOf(const CourseLevel& level);

class CourseClock : public engine::Component {
public:
    engine::Ref<engine::RichText> txtTime; ///< the succeed screen's big number
    engine::Ref<engine::Text> txtPar;      ///< the words under it
    engine::Ref<content::LevelStars> stars;

    [[nodiscard]] float Seconds() const { return _seconds; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGamePreReset();
    void OnGameSucceed();

private:
    float _seconds = 0;
};

} // namespace content::course
