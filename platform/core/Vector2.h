// Vector2: a 2D vector or point of floats (x right, y up).
//
// Plain value type, trivially copyable, default zero. == is exact; Approximately() compares
// with a tolerance. Angles are in degrees. Conversions with Vector3 live in Vector3.h
// (Vector3(Vector2, z = 0) and Vector3::ToVector2()).
#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_)
        : x(x_)
        , y(y_) {}

    [[nodiscard]] static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    [[nodiscard]] static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    /// Component by index (0 = x, 1 = y); throws std::out_of_range otherwise.
    [[nodiscard]] constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }
    [[nodiscard]] constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
    [[nodiscard]] float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    /// Unit vector of the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector2 Normalized() const {
        const float mag = Magnitude();
        if (mag < 1e-5f) return Zero();
        return {x / mag, y / mag};
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    friend constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator+(const Vector2& a) { return a; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

    [[nodiscard]] static constexpr float Dot(const Vector2& a, const Vector2& b) {
        return a.x * b.x + a.y * b.y;
    }
    [[nodiscard]] static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    [[nodiscard]] static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Moves current towards target by at most maxDistanceDelta.
    [[nodiscard]] static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                                             float maxDistanceDelta) {
        const Vector2 to = target - current;
        const float sqrDist = to.SqrMagnitude();
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + to / Mathf::Sqrt(sqrDist) * maxDistanceDelta;
    }
    /// v shortened to maxLength when longer.
    [[nodiscard]] static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    [[nodiscard]] static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    [[nodiscard]] static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// Component-wise product.
    [[nodiscard]] static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    /// Reflection of a direction off the plane (line) of the given unit normal.
    [[nodiscard]] static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
    }
    /// The vector turned 90 degrees counter-clockwise (x right, y up).
    [[nodiscard]] static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    /// Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    [[nodiscard]] static float Angle(const Vector2& from, const Vector2& to) {
        const float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, positive when `to` is counter-clockwise from `from`, in [-180, 180].
    [[nodiscard]] static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    /// Vector form of Mathf::SmoothDamp (pass Mathf::Infinity as maxSpeed for no limit).
    [[nodiscard]] static Vector2 SmoothDamp(const Vector2& current, Vector2 target, Vector2& currentVelocity,
                                            float smoothTime, float maxSpeed, float deltaTime) {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float k = omega * deltaTime;
        const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        const Vector2 originalTo = target;
        const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        Vector2 output = target + (change + temp) * decay;
        if (Dot(originalTo - current, output - originalTo) > 0.0f) {
            output = originalTo;
            currentVelocity = Zero();
        }
        return output;
    }
};

/// Every component within eps.
[[nodiscard]] constexpr bool Approximately(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps;
}

static_assert(std::is_trivially_copyable_v<Vector2>);

} // namespace engine
