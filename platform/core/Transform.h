// Transform: position, rotation and scale of a game object, and its place in the hierarchy.
//
// Local values are stored; world values are computed on demand and cached (a change marks the
// transform and its whole subtree dirty). Left-handed world: x right, y up, z forward; Euler
// angles in degrees, applied z, then x, then y, read back in 0..360 (see Quaternion.h).
// Transforms that a backend tracks (physics) are queued when they change, so a backend syncs
// only what moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    ~Transform() override;

    // ---- local placement ----
    [[nodiscard]] Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    [[nodiscard]] Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    [[nodiscard]] Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    // ---- world placement ----
    [[nodiscard]] Vector3 Position() const;
    void SetPosition(Vector3 position);
    [[nodiscard]] Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    [[nodiscard]] Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// World scale, ignoring skew from rotated non-uniform parents.
    [[nodiscard]] Vector3 LossyScale() const;
    [[nodiscard]] const Matrix4x4& LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Vector3::Up(); }

    [[nodiscard]] Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 p) const {
        return WorldToLocalMatrix().MultiplyPoint3x4(p);
    }
    [[nodiscard]] Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(Rotation()) * d;
    }
    /// Moves by `delta` in world space (or local axes when `self` is true).
    void Translate(Vector3 delta, bool self = false);
    /// Rotates by Euler angles about the local axes (or world axes when `self` is false).
    void Rotate(Vector3 eulerDegrees, bool self = true);
    void Rotate(Vector3 axis, float degrees, bool self = true);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

    // ---- hierarchy ----
    [[nodiscard]] Transform* Parent() const { return _parent; }
    [[nodiscard]] Transform& Root();
    /// Re-parents; with `worldPositionStays` the world placement is kept, otherwise the local
    /// values are kept. A null parent makes this a root. Cycles are refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t ChildCount() const { return _children.size(); }
    [[nodiscard]] Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    /// First direct child with this name ("a/b" walks down), or nullptr.
    [[nodiscard]] Transform* Find(std::string_view name) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Makes every child a root, keeping world placement.
    void DetachChildren();

    // ---- change tracking for backends ----
    /// When on, each change queues this transform for Runtime::DrainChangedTransforms.
    void SetChangeTracking(bool on);
    [[nodiscard]] bool ChangeTracking() const { return _tracked; }
    /// A number the tracking backend keeps here to find its own records of the object without
    /// searching its components (0 = none; the backend checks that it is still its own).
    [[nodiscard]] std::uint32_t ChangeLink() const { return _changeLink; }
    void SetChangeLink(std::uint32_t link) { _changeLink = link; }

protected:
    friend class GameObject;
    friend class Runtime;
    Transform() = default;
    void MarkDirty();
    virtual void OnParentChanged() {}

private:
    void Recompute() const;
    void RemoveFromParentList();

    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation = Quaternion::Identity();
    mutable Vector3 _lossyScale = Vector3::One();
    mutable bool _dirty = true;
    bool _tracked = false;
    bool _queued = false; // in the runtime's changed list
    std::uint32_t _changeLink = 0;
    Transform* _parent = nullptr;
    std::vector<Transform*, ObjectAllocator<Transform*>> _children;
};

/// A UI rectangle: placed by an anchored position inside its parent rectangle.
/// The UI layer lays rectangles out from these fields; ComputeRect gives the rectangle in the
/// parent's coordinates (y up, origin at the parent's pivot-independent lower-left corner).
class RectTransform final : public Transform {
public:
    [[nodiscard]] Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 p);
    [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 a);
    [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 a);
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 p);
    /// Anchors, pivot and size in one call.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                   Vector2 sizeDelta);

    /// This rectangle inside a parent rectangle (ignores scale and rotation).
    [[nodiscard]] Rect ComputeRect(const Rect& parentRect) const;
    /// Bumped on every layout change, so the UI layer can cache layouts.
    [[nodiscard]] std::uint32_t LayoutVersion() const { return _layoutVersion; }

private:
    friend class GameObject;
    RectTransform() = default;

    Vector2 _anchoredPosition = Vector2::Zero();
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    std::uint32_t _layoutVersion = 0;
};

} // namespace engine
