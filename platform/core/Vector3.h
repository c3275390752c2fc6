// Vector3: a 3D vector or point of floats.
//
// The world is left-handed: x right, y up, z forward (Forward() = (0, 0, 1)). Cross uses the
// usual component formula, so in this left-handed frame Cross(Right, Up) = Forward,
// Cross(Up, Forward) = Right and Cross(Forward, Right) = Up (a left-hand rule).
// Plain value type, trivially copyable, default zero. == is exact; Approximately() compares
// with a tolerance. Angles are in degrees.
#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_) {}
    /// From a Vector2: (v.x, v.y, z).
    explicit constexpr Vector3(const Vector2& v, float z_ = 0.0f)
        : x(v.x)
        , y(v.y)
        , z(z_) {}

    /// (x, y), dropping z.
    [[nodiscard]] constexpr Vector2 ToVector2() const { return {x, y}; }

    [[nodiscard]] static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    /// Component by index (0 = x, 1 = y, 2 = z); throws std::out_of_range otherwise.
    [[nodiscard]] constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range");
    }
    [[nodiscard]] constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Vector3 index out of range");
    }

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    [[nodiscard]] float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    /// Unit vector of the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector3 Normalized() const {
        const float mag = Magnitude();
        if (mag < 1e-5f) return Zero();
        return {x / mag, y / mag, z / mag};
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator+(const Vector3& a) { return a; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

    [[nodiscard]] static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    [[nodiscard]] static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    [[nodiscard]] static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    [[nodiscard]] static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Moves current towards target by at most maxDistanceDelta.
    [[nodiscard]] static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                                             float maxDistanceDelta) {
        const Vector3 to = target - current;
        const float sqrDist = to.SqrMagnitude();
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + to / Mathf::Sqrt(sqrDist) * maxDistanceDelta;
    }
    /// v shortened to maxLength when longer.
    [[nodiscard]] static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    [[nodiscard]] static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    [[nodiscard]] static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// Component-wise product.
    [[nodiscard]] static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    /// Projection of v on the line of onNormal (any length); zero for a zero normal.
    [[nodiscard]] static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < 1e-15f) return Zero();
        return onNormal * (Dot(v, onNormal) / sqrMag);
    }
    /// v less its component along planeNormal (any length).
    [[nodiscard]] static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }
    /// Reflection of a direction off the plane of the given unit normal.
    [[nodiscard]] static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    /// Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    [[nodiscard]] static float Angle(const Vector3& from, const Vector3& to) {
        const float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees in [-180, 180], signed like Quaternion::AngleAxis: positive when
    /// `to` is reached from `from` by a positive rotation about `axis` (left-handed, so a
    /// positive angle about Up turns Forward towards Right).
    [[nodiscard]] static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    /// Vector form of Mathf::SmoothDamp (pass Mathf::Infinity as maxSpeed for no limit).
    [[nodiscard]] static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity,
                                            float smoothTime, float maxSpeed, float deltaTime) {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float k = omega * deltaTime;
        const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        const Vector3 originalTo = target;
        const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        Vector3 output = target + (change + temp) * decay;
        if (Dot(originalTo - current, output - originalTo) > 0.0f) {
            output = originalTo;
            currentVelocity = Zero();
        }
        return output;
    }
};

/// Every component within eps.
[[nodiscard]] constexpr bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps;
}

static_assert(std::is_trivially_copyable_v<Vector3>);

} // namespace engine
