// TweenDef: everything needed to create one tween (the facade Tweens fills these in).
//
// Every field has a default; a definition names the property, the target it acts on and the
// end value. Start values are read from the target when the tween starts playing (after its
// delay), unless `hasFrom` gives them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Vector4.h"
#include "platform/render/Material.h"
#include "platform/tween/Tween.h"

namespace engine {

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
    GraphicColor,       ///< colour of a UI graphic (Graphic)
    GraphicAlpha,       ///< alpha of a UI graphic (Graphic)
    Text,               ///< typing a label's text out (TextBase)
    MaterialColor,      ///< a colour property of a material
    MaterialAlpha,      ///< the alpha of a colour property of a material
    MaterialFloat,      ///< a float property of a material
    FieldOfView,        ///< a camera's vertical field of view, degrees (Camera)
};

struct TweenDef {
    TweenProperty property = TweenProperty::Float;
    /// The object written (transform, graphic, label, camera); none for Float and materials.
    ObjectId target;
    MaterialPtr material;
    int materialProperty = -1; ///< Material::PropertyToID of the property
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
