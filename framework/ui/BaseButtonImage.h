// BaseButtonImage: a button that swaps its image's picture while pressed.
#pragma once

#include "framework/ui/BaseButton.h"
#include "platform/render/Texture.h"

namespace Torvane::UI {

class BaseButtonImage : public BaseButton {
public:
    engine::TexturePtr normalImage;
    engine::TexturePtr pressedImage;

    /// Shows normalImage (a button without a UI image is a scene error, logged).
    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

private:
    void ShowPicture(const engine::TexturePtr& picture);
};

} // namespace Torvane::UI
