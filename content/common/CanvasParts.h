// CanvasParts: small builders for the scenes' canvases: UI rectangles on the UI layer, tinted
// pictures, labels and buttons. Only buttons are hit targets; everything else lets presses
// through to what lies below (in the end the touch pad).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace content::parts {

inline constexpr engine::Vector2 Centre{0.5f, 0.5f};
inline constexpr engine::Vector2 Top{0.5f, 1.0f};
inline constexpr engine::Vector2 Bottom{0.5f, 0.0f};
inline constexpr engine::Vector2 TopRight{1.0f, 1.0f};

/// The palette the screens and the store share.
inline constexpr engine::Color kOrange(1.0f, 0.6f, 0.16f, 1);
inline constexpr engine::Color kGold(1.0f, 0.82f, 0.25f, 1);

/// The transform of `go` (the builders chain through transforms).
inline engine::Transform& T(engine::GameObject& go) {
    return go.GetTransform();
}

/// A UI rectangle under `parent`, anchored at `anchor`, its centre at `position`.
engine::GameObject& Node(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size);
/// A UI rectangle covering its parent.
engine::GameObject& Stretch(engine::Transform& parent, std::string_view name);
/// A tinted picture (a plain colour without a sprite) that is not a hit target.
engine::Image& AddPicture(engine::GameObject& go, engine::Color color, engine::TexturePtr sprite = nullptr);
/// A rounded box picture sized like its rectangle.
engine::Image& AddPanel(engine::GameObject& go, engine::Color color, float radius);

struct LabelStyle {
    float size = 56;
    engine::Color color = engine::Color::White();
    bool bold = true;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
};
/// A label over four dark copies of itself a little to each side: it reads on any background
/// without a band that would hide the scene.
engine::Text& OutlinedLabel(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, std::string text,
                            const LabelStyle& style);
/// A one-line text that is not a hit target (T: engine::Text or engine::RichText).
template <class T>
T& AddLabel(engine::GameObject& go, std::string text, const LabelStyle& style) {
    T& label = go.AddComponent<T>();
    label.SetText(std::move(text));
    label.fontSize = style.size;
    label.SetColor(style.color);
    label.bold = style.bold;
    label.alignment = style.alignment;
    label.wrap = false;
    label.raycastTarget = false;
    return label;
}
/// A label with a soft drop shadow drawn under it (as an earlier sibling).
engine::Text& ShadowedLabel(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, std::string text,
                            const LabelStyle& style);

/// A button: a hit-target picture carrying the button component B, whose click runs `onClick`.
template <class B>
B& AddButton(engine::GameObject& go, engine::Color color, engine::TexturePtr sprite,
             std::function<void()> onClick) {
    engine::Image& image = AddPicture(go, color, std::move(sprite));
    image.raycastTarget = true;
    B& button = go.AddComponent<B>();
    button.onClick.push_back(std::move(onClick));
    return button;
}

} // namespace content::parts
