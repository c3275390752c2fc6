// Rect: a 2D axis-aligned rectangle given by its minimum corner (x, y) and its size
// (width, height).
//
// Plain value type, trivially copyable, default zero. XMin() is x and XMax() is x + width
// (likewise for y); the min edges belong to the rect and the max edges do not
// (Contains: min <= p < max). A negative width or height gives an empty rect for Contains.
#pragma once

#include <type_traits>

#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_)
        , y(y_)
        , width(width_)
        , height(height_) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x)
        , y(position.y)
        , width(size.x)
        , height(size.y) {}

    [[nodiscard]] static constexpr Rect Zero() { return {}; }
    /// The rect spanning [xmin, xmax) x [ymin, ymax).
    [[nodiscard]] static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    [[nodiscard]] constexpr float XMin() const { return x; }
    [[nodiscard]] constexpr float YMin() const { return y; }
    [[nodiscard]] constexpr float XMax() const { return x + width; }
    [[nodiscard]] constexpr float YMax() const { return y + height; }
    [[nodiscard]] constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    [[nodiscard]] constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    [[nodiscard]] constexpr Vector2 Position() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 Size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Moves the rect so its center is c (size kept).
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }
    /// Sets the min and max corners.
    constexpr void SetMinMax(const Vector2& min, const Vector2& max) {
        x = min.x;
        y = min.y;
        width = max.x - min.x;
        height = max.y - min.y;
    }

    /// min inclusive, max exclusive on both axes.
    [[nodiscard]] constexpr bool Contains(const Vector2& p) const {
        return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
    }
    /// True when the interiors intersect (rects that only touch do not overlap).
    [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

static_assert(std::is_trivially_copyable_v<Rect>);

} // namespace engine
