/*
 * Gives access to the UI text on the component's own object: Awake fetches it once, and the
 * setters and tween helpers then go through that one reference. While there is no text, the
 * setters do nothing and the tween helpers return an empty Tween.
 */
#include "framework/ui/BaseText.h"

#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Torvane::UI {

void BaseText::Awake() {
    textComponent = GetComponent<engine::TextBase>();
    if (!textComponent)
        engine::Debug::LogError("BaseText on \"" + Name() + "\" has no UI text on its object");
}

engine::TextBase* BaseText::GetTextComponent() const {
    return textComponent.Get();
}

void BaseText::SetText(std::string text) {
    if (engine::TextBase* label = textComponent.Get()) label->SetText(std::move(text));
}

void BaseText::SetText(int text) {
    // Goes through the virtual string version, so an override of that one also receives numbers:
    // 42 arrives as "42".
    SetText(std::to_string(text));
}

engine::Tween BaseText::TweenColor(engine::Color to, float duration) {
    engine::TextBase* label = textComponent.Get();
    return label ? engine::Tweens::Color(*label, to, duration) : engine::Tween{};
}

engine::Tween BaseText::TweenFade(float to, float duration) {
    engine::TextBase* label = textComponent.Get();
    return label ? engine::Tweens::Fade(*label, to, duration) : engine::Tween{};
}

engine::Tween BaseText::TweenText(std::string to, float duration) {
    engine::TextBase* label = textComponent.Get();
    return label ? engine::Tweens::Text(*label, std::move(to), duration, true) : engine::Tween{};
}

} // namespace Torvane::UI
