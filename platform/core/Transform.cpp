/*
 * Keeps each object's local placement and parent links, and works out world placement from them
 * lazily. Setters write local values and call MarkDirty, which invalidates the caches down the
 * subtree; world getters call Recompute, which refreshes the ancestors first. World setters
 * convert into the parent's space and store the result as local values. SetParent changes both
 * ends of the link and the runtime's root list together. Rectangle layout is separate state with
 * its own version counter and does not pass through MarkDirty.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {
// A parent axis flattened to scale 0 gives 0 instead of infinity or NaN, which would spread into
// every matrix below it.
float SafeDiv(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
} // namespace

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Tested before the early return below, so a transform that is still dirty but no longer
    // queued is queued again by its next change.
    if (_tracked && !_queued) Runtime::Current().QueueChangedTransform(*this);
    // A dirty transform has a dirty subtree already (reading a child recomputes its parents).
    if (_dirty) return;
    _dirty = true;
    for (Transform* child : _children)
        child->MarkDirty();
}

void Transform::Recompute() const {
    // Returning here relies on a rule: a clean transform has only clean ancestors, because
    // MarkDirty pushes the flag downwards and the parent is refreshed before this flag is cleared.
    if (!_dirty) return;
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _parent->Recompute();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(Vector3 position) {
    _localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Rotate feeds products of earlier rotations back in, so normalising here keeps rounding error
    // from building up.
    _localRotation = rotation.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    _localScale = scale;
    MarkDirty();
}

Vector3 Transform::Position() const {
    Recompute();
    return _localToWorld.GetPosition();
}

void Transform::SetPosition(Vector3 position) {
    if (!_parent) {
        _localPosition = position;
    } else if (Runtime* rt = Runtime::CurrentOrNull()) {
        // The parent's matrix is inverted to bring the world point into its space. With no current
        // runtime the other branch computes the inverse directly.
        _localPosition = rt->InverseOf(_parent->LocalToWorldMatrix()).MultiplyPoint3x4(position);
    } else {
        _localPosition = _parent->InverseTransformPoint(position);
    }
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    Recompute();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent * local, so local is inverse(parent) * world. With the parent
    // turned 30 degrees about y and 90 wanted, the local turn is 60.
    _localRotation = (_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation).Normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    Recompute();
    return _lossyScale;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    Recompute();
    return _localToWorld;
}

void Transform::Translate(Vector3 delta, bool self) {
    // TransformDirection applies rotation but not scale, so a local delta of 1 moves one world
    // unit even under a parent scaled by 2.
    SetPosition(Position() + (self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool self) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world axes.
    if (self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, bool self) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    const Vector3 forward = worldTarget - Position();
    // The limit is a squared length, so targets closer than about 1e-6 units give no usable
    // direction and leave the rotation alone.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Erasing keeps the order of the remaining siblings. _parent still points to the old parent
// afterwards, so the caller must set it.
void Transform::RemoveFromParentList() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused here too.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("cannot parent \"" + Name() + "\" under its own descendant \"" + parent->Name() +
                        "\"");
        return;
    }
    GameObject& go = GetGameObject();
    const bool wasActive = go.ActiveInHierarchy();
    Vector3 worldPosition, worldScale;
    Quaternion worldRotation;
    // World values must be read before the link changes, since Recompute follows _parent.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = LossyScale();
    }
    Runtime& rt = Runtime::Current();
    if (_parent)
        RemoveFromParentList();
    else
        rt.RemoveRoot(go);
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        rt.AddRoot(go);
    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized();
            const Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 becomes local 3. Under a parent scale
            // of 0 it becomes 0, and the world scale on that axis is not kept.
            _localScale = Vector3(SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y),
                                  SafeDiv(worldScale.z, ps.z));
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    _dirty = false; // force the walk below to reach the whole subtree
    MarkDirty();
    // Both notifications come last, when links and local values already describe the new place;
    // wasActive carries the state from before the move.
    OnParentChanged();
    rt.OnParentChanged(go, wasActive);
}

Transform* Transform::Find(std::string_view name) const {
    // For "a/b/c" the head is "a" and the rest "b/c". Without a slash, substr takes the whole
    // name.
    const std::size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // A failed search below one match goes on to the next sibling of the same name, so a later
        // "a" that does hold "b" is still found.
        if (Transform* found = child->Find(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& list = _parent->_children;
        return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    auto& roots = Runtime::Current().Roots();
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &GetGameObject()) - roots.begin());
}

namespace {
// The index counts positions after the item has been taken out: moving A to 1 in [A, B, C] gives
// [B, A, C]. Too large an index is clamped to the end, and an item not in the list changes
// nothing.
template <class List, class T>
void MoveWithin(List& list, T* item, std::size_t index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}
} // namespace

void Transform::SetSiblingIndex(std::size_t index) {
    if (_parent) {
        MoveWithin(_parent->_children, this, index);
    } else {
        MoveWithin(Runtime::Current()._roots, &GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() {
    // The largest size_t value, which MoveWithin clamps to the end of the list.
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

void Transform::DetachChildren() {
    // SetParent removes the child from _children, which would invalidate an iterator over the
    // list; taking the last one until none remain avoids that. Children become roots in reverse
    // order.
    while (!_children.empty())
        _children.back()->SetParent(nullptr, true);
}

void Transform::SetChangeTracking(bool on) {
    _tracked = on;
    // Queued at once, so the backend receives the current placement without waiting for a first
    // change.
    if (on) Runtime::Current().QueueChangedTransform(*this);
}

// ---------------------------------------------------------------- RectTransform

void RectTransform::SetAnchoredPosition(Vector2 p) {
    _anchoredPosition = p;
    ++_layoutVersion;
}
void RectTransform::SetSizeDelta(Vector2 s) {
    _sizeDelta = s;
    ++_layoutVersion;
}
void RectTransform::SetAnchorMin(Vector2 a) {
    _anchorMin = a;
    ++_layoutVersion;
}
void RectTransform::SetAnchorMax(Vector2 a) {
    _anchorMax = a;
    ++_layoutVersion;
}
void RectTransform::SetPivot(Vector2 p) {
    _pivot = p;
    ++_layoutVersion;
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                              Vector2 sizeDelta) {
    // All five fields change under a single version step, where the separate setters would take
    // five.
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    ++_layoutVersion;
}

// Size is the span between the anchors plus the size delta, so with equal anchors the delta is the
// size itself. In a parent of (0, 0, 200, 100) with anchors (0, 0) and (1, 1), pivot (0.5, 0.5),
// delta (-20, -10) and no offset, the size is 180 x 90, the pivot lands at (100, 50) and the
// result is (10, 5, 180, 90).
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const float pw = parentRect.width, ph = parentRect.height;
    const float aminX = parentRect.x + pw * _anchorMin.x, aminY = parentRect.y + ph * _anchorMin.y;
    const float amaxX = parentRect.x + pw * _anchorMax.x, amaxY = parentRect.y + ph * _anchorMax.y;
    const float w = (amaxX - aminX) + _sizeDelta.x;
    const float h = (amaxY - aminY) + _sizeDelta.y;
    // The anchored position places the pivot relative to the pivot's point between the anchors.
    const float px = aminX + (amaxX - aminX) * _pivot.x + _anchoredPosition.x;
    const float py = aminY + (amaxY - aminY) * _pivot.y + _anchoredPosition.y;
    return Rect(px - w * _pivot.x, py - h * _pivot.y, w, h);
}

} // namespace engine
