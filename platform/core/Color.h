// Color (floats, nominally 0..1) and Color32 (bytes 0..255), RGBA.
//
// Both are plain value types, trivially copyable, default (0, 0, 0, 0). Color's == is exact;
// Approximately() compares with a tolerance. Color32's == / != compare the four bytes.
// Conversions: Color -> bytes is round(clamp01(c) * 255) with Mathf::Round (halves to even);
// bytes -> Color is b / 255. Color32.h includes this header, so either include path works.
// The named colors are those of the familiar engine (Yellow is (1, 0.92, 0.016), Gray 0.5).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Mathf.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}

    [[nodiscard]] static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    [[nodiscard]] static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    [[nodiscard]] static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    [[nodiscard]] static constexpr Color Grey() { return Gray(); }
    /// Fully transparent black (0, 0, 0, 0).
    [[nodiscard]] static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// From bytes 0..255: each / 255.
    [[nodiscard]] static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                   std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    [[nodiscard]] static constexpr Color FromColor32(const Color32& c);
    /// Each channel as round(clamp01(c) * 255).
    [[nodiscard]] Color32 ToColor32() const;

    /// Perceived luminance 0.299 r + 0.587 g + 0.114 b.
    [[nodiscard]] constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// The largest of r, g and b.
    [[nodiscard]] constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    constexpr Color& operator/=(float s) {
        r /= s;
        g /= s;
        b /= s;
        a /= s;
        return *this;
    }

    friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
    friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
    /// Component-wise product (tinting).
    friend constexpr Color operator*(Color x, const Color& y) { return x *= y; }
    friend constexpr Color operator*(Color x, float s) { return x *= s; }
    friend constexpr Color operator*(float s, Color x) { return x *= s; }
    friend constexpr Color operator/(Color x, float s) { return x /= s; }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    [[nodiscard]] static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// t clamped to [0, 1].
    [[nodiscard]] static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    /// Hue, saturation and value of rgb, each in [0, 1] (hue 0 = red, 1/3 = green, 2/3 = blue).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
        const float max = rgb.MaxColorComponent();
        const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
        const float delta = max - min;
        v = max;
        s = max > 0.0f ? delta / max : 0.0f;
        if (delta <= 0.0f) {
            h = 0.0f;
            return;
        }
        float hue = 0.0f;
        if (max == rgb.r) {
            hue = (rgb.g - rgb.b) / delta;
        } else if (max == rgb.g) {
            hue = 2.0f + (rgb.b - rgb.r) / delta;
        } else {
            hue = 4.0f + (rgb.r - rgb.g) / delta;
        }
        hue /= 6.0f;
        if (hue < 0.0f) hue += 1.0f;
        h = hue;
    }
    /// Opaque color of hue h (wrapped into [0, 1)), saturation s and value v. With hdr false,
    /// the result is clamped to [0, 1].
    [[nodiscard]] static Color HSVToRGB(float h, float s, float v, bool hdr = true) {
        h = Mathf::Repeat(h, 1.0f) * 6.0f;
        const int sector = Mathf::FloorToInt(h) % 6;
        const float f = h - Mathf::Floor(h);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        Color c;
        switch (sector) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
        }
        if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f};
        return c;
    }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_)
        , g(g_)
        , b(b_)
        , a(a_) {}

    /// Each channel as round(clamp01(c) * 255), halves to even.
    [[nodiscard]] static Color32 FromColor(const Color& c) {
        return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    /// Each byte / 255.
    [[nodiscard]] constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }

    /// Per channel, round(a + (b - a) * t) with t clamped to [0, 1].
    [[nodiscard]] static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    /// Per channel, round(a + (b - a) * t) clamped to 0..255.
    [[nodiscard]] static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
    }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    [[nodiscard]] static std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
    }
    [[nodiscard]] static std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
        const float v = Mathf::Round(static_cast<float>(from) + (static_cast<float>(to) - from) * t);
        return static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
    }
};

constexpr Color Color::FromColor32(const Color32& c) {
    return c.ToColor();
}
inline Color32 Color::ToColor32() const {
    return Color32::FromColor(*this);
}

/// Every channel within eps.
[[nodiscard]] constexpr bool Approximately(const Color& x, const Color& y, float eps = 1e-5f) {
    return Mathf::Abs(x.r - y.r) <= eps && Mathf::Abs(x.g - y.g) <= eps && Mathf::Abs(x.b - y.b) <= eps &&
           Mathf::Abs(x.a - y.a) <= eps;
}

static_assert(std::is_trivially_copyable_v<Color>);
static_assert(std::is_trivially_copyable_v<Color32>);

} // namespace engine
