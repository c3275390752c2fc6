/*
 * Builds the pieces of a canvas as child objects on the UI layer. Node or Stretch makes and places
 * a rectangle, and a picture or label is then added to the object it returns. The label builders
 * create their dark copies before the text itself, because later siblings are drawn on top.
 */
#include "content/common/CanvasParts.h"

#include <algorithm>
#include <utility>

#include "content/common/ScreenArt.h"
#include "platform/core/LayerMask.h"

namespace content::parts {

engine::GameObject& Node(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    go.SetLayer(engine::LayerMask::NameToLayer("UI"));
    // The cast is unchecked, so Create must give a child of this parent a RectTransform. One point
    // used as both anchors keeps the size fixed whatever the parent's size.
    static_cast<engine::RectTransform&>(go.GetTransform())
        .SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
    return go;
}

engine::GameObject& Stretch(engine::Transform& parent, std::string_view name) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    go.SetLayer(engine::LayerMask::NameToLayer("UI"));
    static_cast<engine::RectTransform&>(go.GetTransform())
        .SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return go;
}

engine::Image& AddPicture(engine::GameObject& go, engine::Color color, engine::TexturePtr sprite) {
    engine::Image& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

engine::Image& AddPanel(engine::GameObject& go, engine::Color color, float radius) {
    // Half the canvas resolution is plenty on a phone and keeps the pictures small.
    const engine::Vector2 size = static_cast<engine::RectTransform&>(go.GetTransform()).SizeDelta();
    // SizeDelta is the full size only while both anchors coincide, as Node sets them. A 300 by 100
    // panel gets a 150 by 50 picture.
    const int w = std::max(4, static_cast<int>(size.x / 2)), h = std::max(4, static_cast<int>(size.y / 2));
    // The radius is halved like the picture and stops at half the shorter side: 120 on that panel
    // becomes 60, then 25.
    const int r = std::clamp(static_cast<int>(radius / 2), 1, std::min(w, h) / 2);
    return AddPicture(go, color, art::RoundedBox(w, h, r));
}

engine::Text& ShadowedLabel(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, std::string text,
                            const LabelStyle& style) {
    LabelStyle shadow = style;
    // Scaled by the label's own alpha, so a label at 0.5 casts a shadow at 0.175 instead of a
    // darker one.
    shadow.color = engine::Color(0.05f, 0.05f, 0.12f, 0.35f * style.color.a);
    const float offset = std::max(3.0f, style.size * 0.05f);
    AddLabel<engine::Text>(
        Node(parent, std::string(name) + "Shadow", anchor, {position.x + offset, position.y - offset}, size),
        text, shadow);
    return AddLabel<engine::Text>(Node(parent, name, anchor, position, size), std::move(text), style);
}

engine::Text& OutlinedLabel(engine::Transform& parent, std::string_view name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size, std::string text,
                            const LabelStyle& style) {
    LabelStyle outline = style;
    outline.color = engine::Color(0.05f, 0.05f, 0.12f, 0.8f * style.color.a);
    // At size 100 the copies sit 5 units out on each diagonal; below size 60 the floor of 3 keeps
    // the rim visible.
    const float o = std::max(3.0f, style.size * 0.05f);
    const engine::Vector2 offsets[] = {{-o, -o}, {o, -o}, {-o, o}, {o, o}};
    for (const engine::Vector2& d : offsets)
        AddLabel<engine::Text>(Node(parent, std::string(name) + "Outline", anchor, position + d, size), text,
                               outline);
    return AddLabel<engine::Text>(Node(parent, name, anchor, position, size), std::move(text), style);
}

} // namespace content::parts
