// Quaternion: a rotation, stored as (x, y, z, w) with w the scalar part.
//
// Conventions (those of the familiar left-handed engine):
//  - World: x right, y up, z forward; angles in degrees.
//  - A positive angle about an axis turns clockwise when seen from the axis' tip looking
//    back at the origin (left-hand rule: thumb along the axis, fingers curl the positive way):
//    AngleAxis(90, Up) turns Forward into Right, AngleAxis(90, Right) turns Up into Forward,
//    AngleAxis(90, Forward) turns Right into Up. Internally the usual Hamilton product and
//    rotation formulas are used; only the reading of the axes is left-handed.
//  - Composition: (a * b) * v == a * (b * v): b is applied first, then a.
//  - Euler angles (x, y, z) are applied z first, then x, then y, about the fixed world axes:
//    Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
//    EulerAngles() reads them back each in [0, 360); x is the pitch, whose decomposition range
//    is [-90, 90] wrapped into [0, 90] U [270, 360). At the gimbal lock (x = +-90) z is read
//    back as 0 and the whole turn about the vertical goes into y.
//  - The default Quaternion is the identity (0, 0, 0, 1), not zero.
// == is exact on components (q and -q are the same rotation but not ==); Approximately()
// compares rotations.
#pragma once

#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_) {}

    [[nodiscard]] static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // ---- construction (angles in degrees) ----
    /// Rotation of `angle` degrees about `axis` (any length); identity for a zero axis.
    [[nodiscard]] static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// Rotation applying z about Forward, then x about Right, then y about Up (world axes).
    [[nodiscard]] static Quaternion Euler(float x, float y, float z);
    [[nodiscard]] static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation taking Forward (+z) to `forward` and Up as close as possible to `upwards`.
    /// Identity for a zero forward; when upwards is parallel to forward, the shortest rotation
    /// from Forward to forward.
    [[nodiscard]] static Quaternion LookRotation(const Vector3& forward,
                                                 const Vector3& upwards = Vector3::Up());
    /// The shortest rotation turning the direction `from` into the direction `to`.
    [[nodiscard]] static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // ---- readback ----
    /// Euler angles (degrees, each in [0, 360)) with Euler(EulerAngles()) the same rotation.
    [[nodiscard]] Vector3 EulerAngles() const;
    /// Angle in degrees, in [0, 360], and unit axis; axis (1, 0, 0) for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // ---- algebra ----
    [[nodiscard]] static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The inverse rotation (conjugate over squared norm); identity for a zero quaternion.
    [[nodiscard]] static constexpr Quaternion Inverse(const Quaternion& q) {
        const float n = Dot(q, q);
        if (n <= 0.0f) return Identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    [[nodiscard]] Quaternion Normalized() const {
        const float mag = Mathf::Sqrt(Dot(*this, *this));
        if (mag < Mathf::Epsilon) return Identity();
        return {x / mag, y / mag, z / mag, w / mag};
    }
    void Normalize() { *this = Normalized(); }
    [[nodiscard]] static Quaternion Normalize(const Quaternion& q) { return q.Normalized(); }

    /// Composition: (a * b) * v == a * (b * v).
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
    /// Rotates the vector v (q is expected to be unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
    }
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;

    /// Angle in degrees, in [0, 180], between two (unit) rotations.
    [[nodiscard]] static float Angle(const Quaternion& a, const Quaternion& b);

    // ---- interpolation (all along the shortest path) ----
    /// Normalized linear interpolation, t clamped to [0, 1].
    [[nodiscard]] static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation (constant angular speed), t clamped to [0, 1].
    [[nodiscard]] static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    [[nodiscard]] static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Turns `from` towards `to` by at most maxDegreesDelta (negative moves away, up to the
    /// opposite rotation).
    [[nodiscard]] static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                                  float maxDegreesDelta);
};

/// True when a and b are the same rotation within eps: after normalizing both, every
/// component of a is within eps of b's, or of -b's (for unit quaternions this is |dot| ~ 1).
[[nodiscard]] bool Approximately(const Quaternion& a, const Quaternion& b, float eps = 1e-5f);

static_assert(std::is_trivially_copyable_v<Quaternion>);

} // namespace engine
