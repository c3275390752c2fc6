// BaseText: a text field with setters and tween helpers. textComponent is the UI text (plain
// or rich) on the component's own object, fetched when the component is created. The tweens
// are returned for use in a Sequence; BaseText does not register them itself.
#pragma once

#include <string>

#include "framework/Base.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Torvane::UI {

class BaseText : public Core::Base {
public:
    /// Fetches textComponent (a missing text is a scene error, logged).
    void Awake() override;
    [[nodiscard]] virtual engine::TextBase* GetTextComponent() const;
    virtual void SetText(std::string text);
    /// The number's decimal form, through SetText(string).
    virtual void SetText(int text);
    virtual engine::Tween TweenColor(engine::Color to, float duration);
    /// The text's alpha.
    virtual engine::Tween TweenFade(float to, float duration);
    /// Types the text out towards `to`, rich-text tags kept whole, no scrambling.
    virtual engine::Tween TweenText(std::string to, float duration);

protected:
    engine::Ref<engine::TextBase> textComponent;
};

} // namespace Torvane::UI
