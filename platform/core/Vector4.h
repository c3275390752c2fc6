// Vector4: a 4D vector of floats (homogeneous points, shader parameters, matrix rows and
// columns).
//
// Plain value type, trivially copyable, default zero. == is exact; Approximately() compares
// with a tolerance. Vector4(Vector3, w = 0) and ToVector3() / ToVector2() convert explicitly.
#pragma once

#include <stdexcept>
#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

// Every operation treats w as an ordinary fourth component, so lengths, dot products and distances
// include it: (0, 0, 0, 1) has magnitude 1, and the difference of two points with w = 1 has w = 0.
// Lengths all derive from SqrMagnitude(), and the binary operators are built on the compound
// assignments, so a change to either reaches the functions further down.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_) {}
    /// (v.x, v.y, v.z, w); use w = 1 for a point, 0 for a direction.
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , w(w_) {}
    /// (v.x, v.y, z, w).
    explicit constexpr Vector4(const Vector2& v, float z_ = 0.0f, float w_ = 0.0f)
        : x(v.x)
        , y(v.y)
        , z(z_)
        , w(w_) {}

    /// (x, y, z), dropping w (no perspective divide).
    [[nodiscard]] constexpr Vector3 ToVector3() const { return {x, y, z}; }
    // Drops both z and w, again without a perspective divide.
    [[nodiscard]] constexpr Vector2 ToVector2() const { return {x, y}; }

    [[nodiscard]] static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    /// Component by index (0 = x .. 3 = w); throws std::out_of_range otherwise.
    [[nodiscard]] constexpr float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        // Reaching this throw during constant evaluation is a compile error, so a bad index in a
        // constexpr context is caught at build time.
        throw std::out_of_range("Vector4 index out of range");
    }
    // Returns a copy rather than a reference, so a const vector can be read by index but not
    // written through it.
    [[nodiscard]] constexpr float operator[](int i) const {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Vector4 index out of range");
    }

    [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    [[nodiscard]] float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    /// Unit vector of the same direction; zero when the magnitude is below 1e-5.
    [[nodiscard]] Vector4 Normalized() const {
        const float mag = Magnitude();
        // Guards the division below: a zero or tiny vector has no usable direction, and dividing
        // by its length would give NaN or amplified rounding noise. Callers must be ready for a
        // zero result instead of a unit one.
        if (mag < 1e-5f) return Zero();
        return {x / mag, y / mag, z / mag, w / mag};
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // The divisor is not checked; under IEEE float rules a zero s gives infinities or NaN.
    // Normalized, MoveTowards and Project each test their divisor before dividing.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // The left operand is taken by value, so the compound assignment changes a local copy and the
    // caller's vector stays untouched. The other binary arithmetic operators work the same way.
    friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
    friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator+(const Vector4& a) { return a; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;

    [[nodiscard]] static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    [[nodiscard]] static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    // Values of t outside [0, 1] extrapolate along the same line: with a.x = 2 and b.x = 6, t =
    // 1.5 gives 2 + 4 * 1.5 = 8.
    [[nodiscard]] static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    /// t clamped to [0, 1].
    [[nodiscard]] static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps along the straight line to target without overshooting. From (0, 0, 0, 0) to (3, 0, 4,
    // 0) the distance is 5, so a step of 2 gives (1.2, 0, 1.6, 0), while a step of 5 or more
    // returns target exactly.
    [[nodiscard]] static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                                             float maxDistanceDelta) {
        const Vector4 to = target - current;
        const float sqrDist = to.SqrMagnitude();
        // The zero test keeps the division below from being 0 / 0. The sign test is needed because
        // squaring loses the sign: a step of -10 at distance 5 would pass 25 <= 100 and jump to
        // target, whereas it really moves away from it.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
            return target;
        }
        return current + to / Mathf::Sqrt(sqrDist) * maxDistanceDelta;
    }
    // Compares squared lengths, so the square root is taken only when v has to be shortened. With
    // maxLength 5, (0, 6, 0, 8) has length 10 and becomes (0, 3, 0, 4); a vector of exactly
    // maxLength comes back unchanged.
    [[nodiscard]] static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
        if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    // Each component is chosen on its own, so the result can differ from both inputs: (1, 5, 0, 0)
    // and (2, 3, 0, 0) give (1, 3, 0, 0).
    [[nodiscard]] static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    [[nodiscard]] static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    /// Component-wise product.
    [[nodiscard]] static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    /// Projection of a on the line of b; zero for a zero b.
    [[nodiscard]] static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
        const float sqrMag = Dot(b, b);
        if (sqrMag < 1e-15f) return Zero();
        // Dividing by the squared length of b means b needs no normalizing first. For a = (3, 4,
        // 0, 0) and b = (2, 0, 0, 0) the factor is 6 / 4 = 1.5, which gives (3, 0, 0, 0).
        return b * (Dot(a, b) / sqrMag);
    }
};

/// Every component within eps.
[[nodiscard]] constexpr bool Approximately(const Vector4& a, const Vector4& b, float eps = 1e-5f) {
    // The bound is inclusive, so eps = 0 still accepts equal finite components. A NaN in any
    // component makes the result false.
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps && Mathf::Abs(a.z - b.z) <= eps &&
           Mathf::Abs(a.w - b.w) <= eps;
}

// Breaks the build if a member or special function is added that would stop the vector from being
// copied as raw bytes.
static_assert(std::is_trivially_copyable_v<Vector4>);

} // namespace engine
