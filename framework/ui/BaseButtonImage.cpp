/*
 * Swaps the sprite on the image that BaseButton::Awake fetches, so the base call has to come first
 * in Awake.
 */
#include "framework/ui/BaseButtonImage.h"

#include "platform/core/Debug.h"

namespace Torvane::UI {

void BaseButtonImage::Awake() {
    BaseButton::Awake();
    if (!image)
        engine::Debug::LogError("BaseButtonImage on \"" + Name() + "\" has no UI image to show its pictures");
    ShowPicture(normalImage);
}

void BaseButtonImage::OnPointerDown(const engine::PointerEventData&) {
    KillSequences(false);
    ShowPicture(pressedImage);
}

void BaseButtonImage::OnPointerUp(const engine::PointerEventData&) {
    KillSequences(false);
    ShowPicture(normalImage);
}

// Without an image nothing changes, so presses after the logged error still stop sequences.
void BaseButtonImage::ShowPicture(const engine::TexturePtr& picture) {
    if (engine::Image* target = image.Get()) target->sprite = picture;
}

} // namespace Torvane::UI
