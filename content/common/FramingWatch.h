// FramingWatch: counts the frames in which the hero's head projects outside the main camera's
// picture or under a HUD element that is shown, so a report says when the camera lost the one
// the player steers. It looks in LateUpdate; the scene adds it after the camera's framing, so
// it judges the picture the frame draws. The HUD's rectangles are laid out again every tenth
// of a second (they stand still but for a pulse), whether an element is shown every frame.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace content {

class FramingWatch : public engine::Component {
public:
    /// The scene's watch, or nullptr.
    [[nodiscard]] static FramingWatch* In() { return _instance.Get(); }

    engine::Ref<engine::Transform> head; ///< the point watched (its origin)
    /// What the head must stay clear of while shown (the pause button, the coin counter, ...).
    std::array<engine::Ref<engine::GameObject>, 6> hud{};

    [[nodiscard]] int OffScreenFrames() const { return _offScreenFrames; }
    /// Whether the head is inside the picture and clear of every shown HUD element now.
    [[nodiscard]] bool HeadInView() const;

    void Awake() override { _instance = engine::Ref<FramingWatch>(*this); }
    void LateUpdate() override;

private:
    void MeasureHud();

    static inline engine::Ref<FramingWatch> _instance;
    int _offScreenFrames = 0;
    std::array<engine::Rect, 6> _hudRects{}; // screen pixels, as last laid out
    int _hudAge = 0;                         // frames until they are laid out again
};

} // namespace content
