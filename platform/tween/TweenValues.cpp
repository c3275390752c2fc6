// Tween values: reading the start value of each kind of tween and writing its value at a
// point of the curve. Targets are looked up by id on every access, so a destroyed target is
// never written.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenRecord.h"
#include "platform/tween/TypedText.h"

namespace engine {
namespace {

// Finds the object by id at each call and gives null once it is gone, so callers test the result
// before using it. The cast is unchecked: T has to be the type that the record's property works
// on.
template <class T>
T* TargetAs(const ObjectId& id) {
    return static_cast<T*>(ObjectTable::Lookup(id));
}

// Found again on every access, so a destroyed target is never handed to an accessor.
TweenSubject SubjectOf(const ObjectId& target, bool hasTarget, void* asset, int key) {
    // A tween without a target object yields a null object here and can still work through its
    // asset and key.
    return {hasTarget ? ObjectTable::Lookup(target) : nullptr, asset, key};
}

// Stores the start and the distance to the end for the first `count` components: 2 to 5 gives from
// 2 and change 3. Components past `count` keep what they held.
void SetStart(float* from, float* change, const float* end, const float* current, int count) {
    for (int i = 0; i < count; ++i) {
        from[i] = current[i];
        change[i] = end[i] - current[i];
    }
}

} // namespace

// Fixes `from` and `change`, which Apply later combines as from + change * k. A start given in
// advance (hasFrom) is kept, except that text reads its label regardless. Rotations and text give
// `change` a meaning of their own.
void TweenEngine::Capture(Record& r) {
    switch (r.property) {
    case TweenProperty::Float:
        if (!r.data->hasFrom) {
            // The end value goes in first as the fallback: with no getter, or one that throws, the
            // change comes out as 0 and the setter receives the end value.
            r.from[0] = r.data->end[0];
            if (r.data->getter) Runtime::Guard([&] { r.from[0] = r.data->getter(); });
        }
        r.change[0] = r.data->end[0] - r.from[0];
        return;
    case TweenProperty::Text: {
        const TweenSubject s = SubjectOf(r.target, r.hasTarget, nullptr, -1);
        if (s.object) r.data->textFrom = r.data->accessor->readText(s);
        // For text, change[0] is the number of visible characters to type, which Apply scales by
        // its progress.
        r.change[0] = static_cast<float>(VisibleLength(r.data->textTo, r.data->richText));
        return;
    }
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation:
        CaptureRotation(r);
        return;
    default:
        break;
    }
    float current[4] = {};
    // With a given start, all four components pass through `current` unchanged, so SetStart only
    // works out the change.
    const int count = r.data->hasFrom ? 4 : ReadCurrent(r, current);
    if (r.data->hasFrom) std::copy(std::begin(r.from), std::end(r.from), current);
    SetStart(r.from, r.change, r.data->end, current, count);
    if (r.data->rotateMode == RotateMode::Fast &&
        (r.property == TweenProperty::EulerRotation || r.property == TweenProperty::LocalEulerRotation)) {
        // Fast mode replaces the plain difference with the shortest turn: from 350 to 10 degrees
        // the change is 20, not -340.
        for (int i = 0; i < 3; ++i)
            r.change[i] = Mathf::DeltaAngle(r.from[i], r.data->end[i]);
    }
}

// Keeps the start quaternion in `from` for the slerp in Apply and packs the turn to the end into
// `change` as an angle followed by its axis. Without a given start or a live target, the start is
// identity.
void TweenEngine::CaptureRotation(Record& r) {
    Quaternion q0 = Quaternion::Identity();
    if (r.data->hasFrom) {
        q0 = {r.from[0], r.from[1], r.from[2], r.from[3]};
    } else if (auto* t = TargetAs<Transform>(r.target)) {
        q0 = r.property == TweenProperty::Rotation ? t->Rotation() : t->LocalRotation();
    }
    r.from[0] = q0.x;
    r.from[1] = q0.y;
    r.from[2] = q0.z;
    r.from[3] = q0.w;
    // The change per loop as angle and axis, for incremental loops.
    const Quaternion q1{r.data->end[0], r.data->end[1], r.data->end[2], r.data->end[3]};
    float angle = 0;
    Vector3 axis;
    (q1 * Quaternion::Inverse(q0)).Normalized().ToAngleAxis(angle, axis);
    // Takes the short way round: 270 degrees becomes -90 about the same axis.
    if (angle > 180.0f) angle -= 360.0f;
    r.change[0] = angle;
    r.change[1] = axis.x;
    r.change[2] = axis.y;
    r.change[3] = axis.z;
}

int TweenEngine::ReadCurrent(const Record& r, float current[4]) const {
    switch (r.property) {
    case TweenProperty::Position:
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalScale:
    case TweenProperty::EulerRotation:
    case TweenProperty::LocalEulerRotation: {
        auto* t = TargetAs<Transform>(r.target);
        if (!t) { // a target gone before the start: the tween holds its end
            std::copy(std::begin(r.data->end), std::end(r.data->end), current);
            // Copying all four components makes every change 0 in SetStart.
            return 4;
        }
        Vector3 v;
        switch (r.property) {
        case TweenProperty::Position:
            v = t->Position();
            break;
        case TweenProperty::LocalPosition:
            v = t->LocalPosition();
            break;
        case TweenProperty::LocalScale:
            v = t->LocalScale();
            break;
        case TweenProperty::EulerRotation:
            v = t->EulerAngles();
            break;
        default:
            v = t->LocalEulerAngles();
            break;
        }
        // A one-axis tween keeps its number in slot 0 whichever axis it moves; Apply reads it back
        // with value(0).
        if (r.axis >= 0) {
            current[0] = v[r.axis];
            return 1;
        }
        current[0] = v.x;
        current[1] = v.y;
        current[2] = v.z;
        return 3;
    }
    case TweenProperty::AnchoredPosition: {
        auto* t = TargetAs<RectTransform>(r.target);
        if (!t) return 1;
        const Vector2 v = t->AnchoredPosition();
        if (r.axis >= 0) {
            current[0] = v[r.axis];
            return 1;
        }
        current[0] = v.x;
        current[1] = v.y;
        return 2;
    }
    case TweenProperty::Custom: {
        const TweenSubject s = SubjectOf(r.target, r.hasTarget, r.data->asset.get(), r.data->assetKey);
        // Either an object or an asset is enough to read from. The accessor's count must not
        // exceed 4, the size of `current`.
        if (s.object || s.asset) r.data->accessor->read(s, current);
        return r.data->accessor->count;
    }
    default:
        return 1;
    }
}

void TweenEngine::Apply(Record& r, float eased, float increments) {
    // `eased` is the place on the curve and `increments` the whole changes added on top: from 2,
    // change 3, eased 0.5 and increments 2 give 2 + 3 * 2.5 = 9.5.
    const float k = eased + increments;
    const auto value = [&](int i) { return r.from[i] + r.change[i] * k; };
    switch (r.property) {
    case TweenProperty::Float: {
        const float v = value(0);
        Runtime::Guard([&] { r.setter(v); });
        return;
    }
    case TweenProperty::Position:
    case TweenProperty::LocalPosition:
    case TweenProperty::LocalScale: {
        auto* t = TargetAs<Transform>(r.target);
        if (!t) return;
        Vector3 v;
        if (r.axis < 0) {
            v = {value(0), value(1), value(2)};
        } else {
            // The vector is read afresh so that only one component is replaced. Tweens on x and y
            // of the same transform can then run together without undoing each other.
            v = r.property == TweenProperty::Position
                    ? t->Position()
                    : (r.property == TweenProperty::LocalPosition ? t->LocalPosition() : t->LocalScale());
            v[r.axis] = value(0);
        }
        if (r.property == TweenProperty::Position)
            t->SetPosition(v);
        else if (r.property == TweenProperty::LocalPosition)
            t->SetLocalPosition(v);
        else
            t->SetLocalScale(v);
        return;
    }
    case TweenProperty::AnchoredPosition: {
        auto* t = TargetAs<RectTransform>(r.target);
        if (!t) return;
        Vector2 v = t->AnchoredPosition();
        if (r.axis < 0)
            v = {value(0), value(1)};
        else
            v[r.axis] = value(0);
        t->SetAnchoredPosition(v);
        return;
    }
    case TweenProperty::Rotation:
    case TweenProperty::LocalRotation: {
        auto* t = TargetAs<Transform>(r.target);
        if (!t) return;
        const Quaternion q0{r.from[0], r.from[1], r.from[2], r.from[3]};
        const Quaternion q1{r.data->end[0], r.data->end[1], r.data->end[2], r.data->end[3]};
        Quaternion q = Quaternion::SlerpUnclamped(q0, q1, eased);
        // The extra turn multiplies from the left because CaptureRotation measured it as q1 *
        // inverse(q0). A 90 degree change with 2 increments adds 180 degrees about the captured
        // axis.
        if (increments != 0)
            q = Quaternion::AngleAxis(r.change[0] * increments, {r.change[1], r.change[2], r.change[3]}) * q;
        if (r.property == TweenProperty::Rotation)
            t->SetRotation(q);
        else
            t->SetLocalRotation(q);
        return;
    }
    case TweenProperty::EulerRotation:
    case TweenProperty::LocalEulerRotation: {
        auto* t = TargetAs<Transform>(r.target);
        if (!t) return;
        // These angles may pass 360: a start of 350 with a change of 20 ends at 370.
        const Vector3 v{value(0), value(1), value(2)};
        if (r.property == TweenProperty::EulerRotation)
            t->SetEulerAngles(v);
        else
            t->SetLocalEulerAngles(v);
        return;
    }
    case TweenProperty::Custom: {
        const TweenSubject s = SubjectOf(r.target, r.hasTarget, r.data->asset.get(), r.data->assetKey);
        if (!s.object && !s.asset) return;
        float v[4] = {};
        for (int i = 0; i < r.data->accessor->count; ++i)
            v[i] = value(i);
        r.data->accessor->write(s, v);
        return;
    }
    case TweenProperty::Text: {
        const TweenSubject s = SubjectOf(r.target, r.hasTarget, nullptr, -1);
        if (!s.object) return;
        // Typing cannot go below nothing or beyond the whole text, so a curve that overshoots is
        // clamped. Increments play no part here.
        const float p = Mathf::Clamp01(eased);
        // With 10 visible characters, progress 0.26 gives 2.6, rounded to 3. lastTyped begins at
        // the largest size_t, so the first write goes through even when the count is 0.
        const auto count = static_cast<std::size_t>(std::lround(p * r.change[0]));
        if (count == r.data->lastTyped) return; // the label changes only when a character appears
        r.data->lastTyped = count;
        TypeText(r.data->textShown, r.data->textFrom, r.data->textTo, p, r.data->richText);
        r.data->accessor->writeText(s, r.data->textShown);
        return;
    }
    }
}

} // namespace engine
