// Tweens of render targets: material colours, alphas and floats, and a camera's field of view.
// They reach the tween engine through accessors, so the engine needs nothing of the renderer.
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"

namespace engine {
namespace {

// The cast is unchecked, so an accessor that calls this must be paired with a subject whose
// `asset` is a Material. OfMaterial keeps that rule by being the one place here that hands them
// out.
Material& MaterialOf(const TweenSubject& s) {
    return *static_cast<Material*>(s.asset);
}

constexpr TweenAccessor kMaterialColor{
    .count = 4,
    .read = [](const TweenSubject& s, float* v) { ColorToTweenValue(MaterialOf(s).GetColor(s.key), v); },
    .write = [](const TweenSubject& s,
                const float* v) { MaterialOf(s).SetColor(s.key, ColorFromTweenValue(v)); },
};

constexpr TweenAccessor kMaterialAlpha{
    .count = 1,
    .read = [](const TweenSubject& s, float* v) { v[0] = MaterialOf(s).GetColor(s.key).a; },
    .write =
        [](const TweenSubject& s, const float* v) {
            // The colour is read again on each write, not remembered from the start, so red, green
            // and blue changed by other code during the fade survive it.
            Color c = MaterialOf(s).GetColor(s.key);
            c.a = v[0];
            MaterialOf(s).SetColor(s.key, c);
        },
};

constexpr TweenAccessor kMaterialFloat{
    .count = 1,
    .read = [](const TweenSubject& s, float* v) { v[0] = MaterialOf(s).GetFloat(s.key); },
    .write = [](const TweenSubject& s, const float* v) { MaterialOf(s).SetFloat(s.key, v[0]); },
};

constexpr TweenAccessor kFieldOfView{
    .count = 1,
    .read = [](const TweenSubject& s, float* v) { v[0] = static_cast<Camera*>(s.object)->fieldOfView; },
    .write = [](const TweenSubject& s,
                const float* v) { static_cast<Camera*>(s.object)->fieldOfView = v[0]; },
};

// The tween definition stores the accessor's address, so it must outlive the tween; the namespace
// constants above do.
Tween OfMaterial(const TweenAccessor& accessor, MaterialPtr material, std::string_view property, Vector4 end,
                 float duration) {
    TweenDef def;
    def.property = TweenProperty::Custom;
    def.assetKey = Material::PropertyToID(property);
    // The definition takes over the shared pointer here, whereas FieldOfView passes on an object
    // id.
    def.asset = std::move(material);
    def.accessor = &accessor;
    def.end = end;
    def.duration = duration;
    return Tweens::Create(std::move(def));
}

} // namespace

Tween Tweens::Color(MaterialPtr target, engine::Color end, float duration, std::string_view property) {
    return OfMaterial(kMaterialColor, std::move(target), property, {end.r, end.g, end.b, end.a}, duration);
}
Tween Tweens::Fade(MaterialPtr target, float end, float duration, std::string_view property) {
    // The accessor's count is 1, so the target sits in the first component and the zeros are
    // filler.
    return OfMaterial(kMaterialAlpha, std::move(target), property, {end, 0, 0, 0}, duration);
}
Tween Tweens::Float(MaterialPtr target, std::string_view property, float end, float duration) {
    return OfMaterial(kMaterialFloat, std::move(target), property, {end, 0, 0, 0}, duration);
}

Tween Tweens::FieldOfView(Camera& target, float end, float duration) {
    TweenDef def;
    def.property = TweenProperty::Custom;
    // The camera is named by its id, not by a pointer; the accessor casts whatever object the
    // subject then holds back to Camera.
    def.target = target.Id();
    def.accessor = &kFieldOfView;
    def.end = {end, 0, 0, 0};
    def.duration = duration;
    return Create(std::move(def));
}

} // namespace engine
