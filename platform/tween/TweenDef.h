// TweenDef: everything needed to create one tween (the facade Tweens fills these in).
//
// Every field has a default; a definition names the property, the target it acts on and the
// end value. Start values are read from the target when the tween starts playing (after its
// delay), unless `hasFrom` gives them.
//
// The engine knows transforms and floats itself. Values of types that live above it (UI
// graphics, labels, cameras, materials) are reached through a TweenAccessor that the folder
// owning the type supplies, so the tween engine depends on core alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Vector4.h"
#include "platform/tween/Tween.h"

namespace engine {

/// What an accessor acts on, found again on every access (valid for that call only).
struct TweenSubject {
    Object* object = nullptr; ///< the live target object; nullptr for asset tweens
    void* asset = nullptr;    ///< the asset the tween holds (e.g. a material); nullptr otherwise
    int key = -1;             ///< which value of the asset (e.g. a material property id)
};

/// A colour as the four floats of a tween value (r g b a), and back.
inline void ColorToTweenValue(Color c, float* value) {
    value[0] = c.r;
    value[1] = c.g;
    value[2] = c.b;
    value[3] = c.a;
}
[[nodiscard]] inline Color ColorFromTweenValue(const float* value) {
    return {value[0], value[1], value[2], value[3]};
}

/// Reads and writes one kind of value of a target type the tween engine does not know. One
/// static instance per kind; a definition points at it and it must outlive the tween.
struct TweenAccessor {
    int count = 1; ///< floats in the value, 1 to 4
    /// Custom: the current value into value[0, count).
    void (*read)(const TweenSubject&, float* value) = nullptr;
    /// Custom: writes value[0, count).
    void (*write)(const TweenSubject&, const float* value) = nullptr;
    /// Text: the label's current text, and writing the text typed so far.
    std::string (*readText)(const TweenSubject&) = nullptr;
    void (*writeText)(const TweenSubject&, const std::string&) = nullptr;
};

/// What a tween writes.
enum class TweenProperty : std::uint8_t {
    Float,              ///< a float through `setter` (start from `getter` or `from`)
    Position,           ///< world position (Transform)
    LocalPosition,      ///< local position (Transform)
    AnchoredPosition,   ///< anchored position (RectTransform), x and y
    Rotation,           ///< world rotation, quaternion (Transform)
    LocalRotation,      ///< local rotation, quaternion (Transform)
    EulerRotation,      ///< world Euler angles, degrees (Transform)
    LocalEulerRotation, ///< local Euler angles, degrees (Transform)
    LocalScale,         ///< local scale (Transform)
    Custom,             ///< `accessor` read/write on `target` or `asset`
    Text,               ///< typing a label's text out through `accessor` readText/writeText
};

struct TweenDef {
    TweenProperty property = TweenProperty::Float;
    /// The object written (transform, graphic, label, camera); none for Float and assets.
    ObjectId target;
    /// Custom tweens of an asset: held until the tween dies; `assetKey` (0 or more) says which
    /// value and marks the tween as one of an asset rather than of `target`.
    std::shared_ptr<void> asset;
    int assetKey = -1;
    /// Custom and Text: how the value is read and written (static lifetime).
    const TweenAccessor* accessor = nullptr;
    /// End value: x (floats), x y (anchored), x y z (vectors, Euler angles), x y z w
    /// (quaternions; colours as r g b a).
    Vector4 end;
    Vector4 from;
    bool hasFrom = false;
    /// -1: the whole vector; 0, 1, 2: only that component (positions and scale).
    int axis = -1;
    float duration = 0; ///< seconds of one loop
    RotateMode rotateMode = RotateMode::Fast;
    std::function<void(float)> setter;
    std::function<float()> getter;
    std::string text; ///< Text: the text typed out
    bool richText = true;
};

} // namespace engine
