// Bounds: a 3D axis-aligned box given by its center and extents (half its size).
//
// Plain value type, trivially copyable, default zero (a point box at the origin). Note the
// constructor takes the full size, as the familiar engine's: Bounds(center, size) stores
// extents = size / 2. Contains and Intersects include the faces.
#pragma once

#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size)
        : center(center_)
        , extents(size * 0.5f) {}

    [[nodiscard]] static constexpr Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    [[nodiscard]] constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
    [[nodiscard]] constexpr Vector3 Min() const { return center - extents; }
    [[nodiscard]] constexpr Vector3 Max() const { return center + extents; }

    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows the box to include the point.
    constexpr void Encapsulate(const Vector3& point) {
        SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
    }
    /// Grows the box to include the other box.
    constexpr void Encapsulate(const Bounds& other) {
        SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
    }
    /// Grows the size by amount along every axis (extents by amount / 2).
    constexpr void Expand(float amount) {
        const float h = amount * 0.5f;
        extents += Vector3(h, h, h);
    }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    /// True when the point is inside or on the box.
    [[nodiscard]] constexpr bool Contains(const Vector3& p) const {
        const Vector3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    /// True when the boxes intersect or touch.
    [[nodiscard]] constexpr bool Intersects(const Bounds& o) const {
        const Vector3 mn = Min(), mx = Max(), omn = o.Min(), omx = o.Max();
        return mn.x <= omx.x && mx.x >= omn.x && mn.y <= omx.y && mx.y >= omn.y && mn.z <= omx.z &&
               mx.z >= omn.z;
    }
    /// The point of the box nearest to p (p itself when inside).
    [[nodiscard]] constexpr Vector3 ClosestPoint(const Vector3& p) const {
        const Vector3 mn = Min(), mx = Max();
        return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
    }
    /// Squared distance from p to the box (0 inside).
    [[nodiscard]] constexpr float SqrDistance(const Vector3& p) const {
        return (ClosestPoint(p) - p).SqrMagnitude();
    }

    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

static_assert(std::is_trivially_copyable_v<Bounds>);

} // namespace engine
