// CourseLives: a course run has three lives. Each return to a checkpoint after a fall costs
// one, with a red flash, a sound and the read-out counting down; losing the last loses the run.
// Every reset gives the new run its three again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content::course {

inline constexpr int CourseLivesPerRun = 3;

class CourseLives : public engine::Component {
public:
    engine::Ref<engine::Text> readout; ///< "LIVES N"
    engine::Ref<engine::Image> flash;  ///< a full-screen tint, clear but for a moment after a fall

    [[nodiscard]] int Lives() const { return _lives; }
    [[nodiscard]] static CourseLives* Instance() { return _instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnGamePostReset();
    void Update() override;

private:
    void LoseLife();
    void Show();

    static inline engine::Ref<CourseLives> _instance;
    int _lives = CourseLivesPerRun;
    int _loadsSeen = 0; ///< the character's checkpoint returns already paid for
    engine::Tween _flashTween;
};

} // namespace content::course
