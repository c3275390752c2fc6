// Mathf: scalar math helpers and constants of the engine.
//
// Conventions shared by every math type of platform/core:
//  - The world is left-handed: x right, y up, z forward.
//  - Angles given to or returned by the API are in degrees, except the raw trigonometric
//    functions here (Sin, Cos, Atan2, ...) which use radians.
//  - Rotations (Quaternion.h): a positive angle turns by the left-hand rule, so
//    AngleAxis(90, Up) turns Forward into Right. Euler angles apply z, then x, then y:
//    Euler(x, y, z) = AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward), and
//    EulerAngles() reads each angle back in [0, 360).
//  - Matrix4x4 is stored column-major (m[col * 4 + row]) and acts on column vectors; its
//    projections use the OpenGL clip range (z from -1 at near to +1 at far).
//  - All types are plain trivially copyable values with public fields; defaults are zero,
//    except Quaternion (identity) and Matrix4x4 (identity).
//  - Equality (==) of the vector, quaternion, color and matrix types is exact; use the
//    Approximately free functions (or Mathf::Approximately for floats) for tolerances.
//
// Every function is a static member of the struct Mathf, so calls read Mathf::Clamp01(t).
// Only float overloads exist (mixing int and float overloads in C++ makes calls such as
// Clamp(x, 0, 1) ambiguous); use std::clamp / std::min / std::max for integers.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    /// A tiny positive value: FLT_EPSILON (1.19e-7), the gap between 1 and the next float.
    static constexpr float Epsilon = FLT_EPSILON;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // ---- basics ----
    [[nodiscard]] static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    /// 1 for zero and positive values (as the familiar engine), -1 for negative ones.
    [[nodiscard]] static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    [[nodiscard]] static constexpr float Min(float a, float b) { return a < b ? a : b; }
    [[nodiscard]] static constexpr float Max(float a, float b) { return a > b ? a : b; }
    [[nodiscard]] static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    [[nodiscard]] static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // ---- interpolation ----
    /// a + (b - a) * t with t clamped to [0, 1].
    [[nodiscard]] static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// The t in [0, 1] for which Lerp(a, b, t) == value; 0 when a == b.
    [[nodiscard]] static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    [[nodiscard]] static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    /// Hermite interpolation between from and to, t clamped to [0, 1].
    [[nodiscard]] static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// Critically damped spring towards target (the familiar engine's SmoothDamp).
    /// `currentVelocity` is read and updated every call; pass Mathf::Infinity as maxSpeed for
    /// no speed limit. deltaTime is required (there is no global clock in this layer).
    [[nodiscard]] static float SmoothDamp(float current, float target, float& currentVelocity,
                                          float smoothTime, float maxSpeed, float deltaTime) {
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        const float originalTo = target;
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        const float temp = (currentVelocity + omega * change) * deltaTime;
        currentVelocity = (currentVelocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        // Never overshoot the original target.
        if ((originalTo - current > 0.0f) == (output > originalTo)) {
            output = originalTo;
            currentVelocity = 0.0f;
        }
        return output;
    }

    // ---- comparisons ----
    /// True when a and b are equal up to a relative tolerance of 1e-6 (or an absolute
    /// 8 * Epsilon near zero), as the familiar engine's Mathf.Approximately.
    [[nodiscard]] static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // ---- periodic values and angles (degrees) ----
    /// t wrapped into [0, length).
    [[nodiscard]] static float Repeat(float t, float length) {
        return Clamp(t - Floor(t / length) * length, 0.0f, length);
    }
    /// t bounced back and forth between 0 and length.
    [[nodiscard]] static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    /// Shortest difference target - current in degrees, in (-180, 180].
    [[nodiscard]] static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    /// Lerp of angles in degrees along the shortest way (t clamped).
    [[nodiscard]] static float LerpAngle(float a, float b, float t) {
        return a + DeltaAngle(a, b) * Clamp01(t);
    }
    /// MoveTowards for angles in degrees along the shortest way.
    [[nodiscard]] static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // ---- functions of <cmath>, float versions (radians) ----
    [[nodiscard]] static float Sqrt(float f) { return std::sqrt(f); }
    [[nodiscard]] static float Sin(float f) { return std::sin(f); }
    [[nodiscard]] static float Cos(float f) { return std::cos(f); }
    [[nodiscard]] static float Tan(float f) { return std::tan(f); }
    [[nodiscard]] static float Asin(float f) { return std::asin(f); }
    [[nodiscard]] static float Acos(float f) { return std::acos(f); }
    [[nodiscard]] static float Atan(float f) { return std::atan(f); }
    [[nodiscard]] static float Atan2(float y, float x) { return std::atan2(y, x); }
    [[nodiscard]] static float Pow(float f, float p) { return std::pow(f, p); }
    [[nodiscard]] static float Exp(float f) { return std::exp(f); }
    /// Natural logarithm.
    [[nodiscard]] static float Log(float f) { return std::log(f); }
    /// Logarithm of f in base p.
    [[nodiscard]] static float Log(float f, float p) { return std::log(f) / std::log(p); }
    [[nodiscard]] static float Log10(float f) { return std::log10(f); }
    [[nodiscard]] static float Floor(float f) { return std::floor(f); }
    [[nodiscard]] static float Ceil(float f) { return std::ceil(f); }
    /// Rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4), as the
    /// familiar engine. Relies on the default floating-point rounding mode.
    [[nodiscard]] static float Round(float f) { return std::nearbyint(f); }
    [[nodiscard]] static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    [[nodiscard]] static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    [[nodiscard]] static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
};

} // namespace engine
