// Tweens of UI targets: a graphic's colour and alpha, and typing a label's text out. They
// reach the tween engine through accessors, so the engine needs nothing of the UI.
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// The cast is unchecked: an accessor that uses it must only be paired with a Graphic. Color and
// Fade ensure that by taking a Graphic&.
Graphic& GraphicOf(const TweenSubject& s) {
    return *static_cast<Graphic*>(s.object);
}

constexpr TweenAccessor kGraphicColor{
    .count = 4,
    .read = [](const TweenSubject& s, float* v) { ColorToTweenValue(GraphicOf(s).GetColor(), v); },
    .write = [](const TweenSubject& s, const float* v) { GraphicOf(s).SetColor(ColorFromTweenValue(v)); },
};

constexpr TweenAccessor kGraphicAlpha{
    .count = 1,
    .read = [](const TweenSubject& s, float* v) { v[0] = GraphicOf(s).GetColor().a; },
    .write =
        [](const TweenSubject& s, const float* v) {
            // The current colour is read again at every write, so only alpha changes and a colour
            // set elsewhere during the fade keeps its r, g and b.
            engine::Color c = GraphicOf(s).GetColor();
            c.a = v[0];
            GraphicOf(s).SetColor(c);
        },
};

// Text goes through the string pair; the float count, read and write are left at their defaults.
constexpr TweenAccessor kLabelText{
    .readText = [](const TweenSubject& s) { return static_cast<TextBase*>(s.object)->GetText(); },
    .writeText = [](const TweenSubject& s,
                    const std::string& text) { static_cast<TextBase*>(s.object)->SetText(text); },
};

TweenDef OfObject(TweenProperty property, const Object& target, const TweenAccessor& accessor, Vector4 end,
                  float duration) {
    TweenDef def;
    def.property = property;
    def.target = target.Id();
    // Only the address is stored, so the accessor must outlive the tween. The constants above do,
    // having static storage.
    def.accessor = &accessor;
    def.end = end;
    def.duration = duration;
    return def;
}

} // namespace

Tween Tweens::Color(Graphic& target, engine::Color end, float duration) {
    return Create(
        OfObject(TweenProperty::Custom, target, kGraphicColor, {end.r, end.g, end.b, end.a}, duration));
}
Tween Tweens::Fade(Graphic& target, float end, float duration) {
    // kGraphicAlpha has a count of 1, so only the first component carries the end value and the
    // zeros are filler.
    return Create(OfObject(TweenProperty::Custom, target, kGraphicAlpha, {end, 0, 0, 0}, duration));
}
Tween Tweens::Text(TextBase& target, std::string text, float duration, bool richText) {
    // The numeric end stays empty because the text to reach travels in def.text.
    TweenDef def = OfObject(TweenProperty::Text, target, kLabelText, {}, duration);
    def.text = std::move(text);
    def.richText = richText;
    return Create(std::move(def));
}

} // namespace engine
