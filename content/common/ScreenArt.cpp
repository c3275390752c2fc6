/*
 * Draws the interface's pictures in code from simple geometric shapes. An art function hands a
 * painting lambda to a texture, which runs it when the pixels are first needed. The lambda fills a
 * Painter with signed-distance shapes or convex polygons, later ones over earlier ones, and the
 * result is converted to Color32 pixels. Coordinates are in pixels with y up. Finished textures
 * are kept for the whole process and shared, except for the cube stack of a chosen size.
 */
#include "content/common/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace content::art {
namespace {

using engine::Color;

struct V2 {
    float x, y;
};

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distances in pixels: negative inside.
float BoxDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // The box is shrunk by r on each side, and taking r off the distance to that inner box rounds
    // the corners. With half sizes 10 and 5 and r 2, a point 12 right of the centre has qx 4 and
    // qy -3, so the result is 2; the centre itself gives -3 - 2 = -5, its distance to the nearest
    // edge.
    const float qx = std::fabs(px - cx) - (hw - r);
    const float qy = std::fabs(py - cy) - (hh - r);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float CircleDistance(float px, float py, float cx, float cy, float r) {
    return Length(px - cx, py - cy) - r;
}

float SegmentDistance(float px, float py, V2 a, V2 b, float r) {
    // h is how far from a to b the nearest point lies, clamped so that the ends become round caps.
    // For a (0, 0), b (10, 0), r 2 and the point (5, 3) it is 0.5 and the result is 1. The two
    // ends must differ, as their squared distance is the divisor.
    const float bax = b.x - a.x, bay = b.y - a.y;
    const float h = std::clamp(((px - a.x) * bax + (py - a.y) * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return Length(px - a.x - bax * h, py - a.y - bay * h) - r;
}

float Coverage(float distance) {
    // The edge fades over one pixel: a distance of -0.5 or less covers fully, 0 covers half, 0.5
    // or more not at all.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// A straight-alpha RGBA picture painted shape over shape ("over" blending).
class Painter {
public:
    Painter(int w, int h)
        : _w(w)
        , _h(h)
        , _pixels(static_cast<std::size_t>(w * h), Color(1, 1, 1, 0)) {}

    [[nodiscard]] int W() const { return _w; }
    [[nodiscard]] int H() const { return _h; }

    /// Paints `color` where `distance(x, y)` (pixel centres, y up) is negative.
    template <class Distance>
    void Fill(const Distance& distance, Color color) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                const float c =
                    Coverage(distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                if (c > 0) Over(x, y, color, c);
            }
    }
    /// A convex polygon, 4x4 supersampled, over the pixels of its bounds only.
    void Polygon(const std::vector<V2>& points, Color color) {
        if (points.empty()) return;
        float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
        for (const V2& q : points) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // Bounds are cut to the picture because Over does not check its indexes. The right and top
        // limits are exclusive, hence the extra 1.
        const int left = std::max(0, static_cast<int>(std::floor(x0))),
                  right = std::min(_w, static_cast<int>(std::ceil(x1)) + 1);
        const int bottom = std::max(0, static_cast<int>(std::floor(y0))),
                  top = std::min(_h, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x) {
                int inside = Classify(points, static_cast<float>(x), static_cast<float>(y));
                // Undecided pixels take 16 samples, at 1/8, 3/8, 5/8 and 7/8 of each axis; 4 of
                // them inside give a coverage of 0.25.
                if (inside < 0) {
                    inside = 0;
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx)
                            if (Inside(points, static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4))
                                ++inside;
                }
                if (inside) Over(x, y, color, static_cast<float>(inside) / 16);
            }
    }

    [[nodiscard]] std::vector<engine::Color32> Bytes() const {
        std::vector<engine::Color32> bytes;
        bytes.reserve(_pixels.size());
        for (const Color& c : _pixels)
            bytes.push_back(c.ToColor32());
        return bytes;
    }

private:
    // The samples of pixel (x, y) inside the polygon when the edges decide them all (16 or
    // 0), else -1. An edge's cross product is linear over the pixel, so its
    // corners bound the samples'; the margin keeps rounding from ever deciding. Only pixels
    // along the edges are then sampled.
    static int Classify(const std::vector<V2>& p, float x, float y) {
        constexpr float kMargin = 1.0f;
        bool positive = false, negative = false, crossing = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const V2 a = p[i], b = p[(i + 1) % p.size()];
            float lo = 0, hi = 0;
            for (int corner = 0; corner < 4; ++corner) {
                const float cx = x + static_cast<float>(corner & 1), cy = y + static_cast<float>(corner >> 1);
                const float cross = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
                lo = corner ? std::min(lo, cross) : cross;
                hi = corner ? std::max(hi, cross) : cross;
            }
            if (lo > kMargin)
                positive = true;
            else if (hi < -kMargin)
                negative = true;
            else
                crossing = true; // the edge may pass through the pixel
        }
        // Lying on opposite sides of two edges puts the whole pixel outside a convex shape,
        // whatever its winding, so this comes before the crossing test. For a counter-clockwise
        // square from (0, 0) to (10, 10), pixel (4, 4) has products from 40 to 60 and gives 16,
        // pixel (20, 4) is negative for the right edge only and gives 0, and pixel (0, 4) touches
        // the left edge and gives -1.
        if (positive && negative) return 0;
        return crossing ? -1 : 16;
    }
    static bool Inside(const std::vector<V2>& p, float x, float y) {
        bool positive = false, negative = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const V2 a = p[i], b = p[(i + 1) % p.size()];
            const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
            positive |= cross > 0;
            negative |= cross < 0;
        }
        // A point on an edge has a zero product there, which sets neither flag, so it can still
        // count as inside.
        return !(positive && negative);
    }
    void Over(int x, int y, Color src, float coverage) {
        Color& dst =
            _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x)];
        const float sa = src.a * coverage;
        if (sa >= 1) { // opaque: most pixels of most shapes
            dst = src;
            dst.a = 1;
            return;
        }
        // Colours are weighted by alpha and divided by the resulting alpha, so a half-covered
        // white pixel over an empty one becomes white at alpha 0.5, with no tint from what was
        // there. The zero check protects the division.
        const float a = sa + dst.a * (1 - sa);
        if (a <= 0) return;
        dst.r = (src.r * sa + dst.r * dst.a * (1 - sa)) / a;
        dst.g = (src.g * sa + dst.g * dst.a * (1 - sa)) / a;
        dst.b = (src.b * sa + dst.b * dst.a * (1 - sa)) / a;
        dst.a = a;
    }

    int _w, _h;
    std::vector<Color> _pixels;
};

// A w x h picture painted by `paint(Painter&)` when it is first drawn or read, not before: a
// headless run never pays for art it does not show.
template <class Paint>
engine::TexturePtr Picture(const char* name, int w, int h, Paint paint) {
    // The lambda runs later, so it holds the size and the paint function by value; whatever paint
    // captures must outlive the caller's frame too.
    auto texture = std::make_shared<engine::Texture>(w, h, [w, h, paint] {
        Painter p(w, h);
        paint(p);
        return p.Bytes();
    });
    texture->name = name;
    return texture;
}

// Pictures are made once per process and shared by every scene that shows them: one texture
// per art function, as each passes a lambda of its own type.
template <class Paint>
engine::TexturePtr Cached(const char* name, int w, int h, Paint paint) {
    // The static belongs to the lambda's type alone: name and size count on the first call only.
    static const engine::TexturePtr texture = Picture(name, w, h, paint);
    return texture;
}

const Color kOutline(0.12f, 0.12f, 0.18f, 1);

} // namespace

engine::TexturePtr RoundedBox(int w, int h, int r) {
    static std::map<std::tuple<int, int, int>, engine::TexturePtr> cache;
    auto& texture = cache[{w, h, r}];
    if (!texture)
        texture = Picture("RoundedBox", w, h, [w, h, r](Painter& p) {
            const float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
            p.Fill(
                [&](float x, float y) {
                    // Half a pixel is taken off each side so the soft edge fits into the picture:
                    // at width 280 the edge lies at 279.5, the centre of the last column, which
                    // gets half coverage.
                    return BoxDistance(x, y, hw, hh, hw - 0.5f, hh - 0.5f, static_cast<float>(r));
                },
                Color::White());
        });
    return texture;
}

engine::TexturePtr Disc() {
    return Cached("Disc", 128, 128, [](Painter& p) {
        p.Fill([](float x, float y) { return CircleDistance(x, y, 64, 64, 63); }, Color::White());
    });
}

engine::TexturePtr Coin() {
    return Cached("Coin", 128, 128, [](Painter& p) {
        // Shapes go from back to front. This dark disc reaches down to y 0 and the face over it
        // only to 6, so it shows as a rim at the bottom.
        p.Fill([](float x, float y) { return CircleDistance(x, y, 64, 62, 62); },
               Color(0.78f, 0.47f, 0.05f, 1));
        p.Fill([](float x, float y) { return CircleDistance(x, y, 64, 66, 60); },
               Color(1.0f, 0.76f, 0.16f, 1));
        p.Fill([](float x, float y) { return CircleDistance(x, y, 64, 66, 44); },
               Color(0.93f, 0.62f, 0.08f, 1));
        p.Fill([](float x, float y) { return CircleDistance(x, y, 64, 66, 40); },
               Color(1.0f, 0.84f, 0.3f, 1));
        // An embossed bar in the middle and a shine.
        p.Fill([](float x, float y) { return BoxDistance(x, y, 64, 66, 9, 24, 5); },
               Color(0.93f, 0.62f, 0.08f, 1));
        p.Fill(
            [](float x, float y) {
                return SegmentDistance(x, y, {34, 92}, {48, 104}, 4);
            },
            Color(1, 1, 0.9f, 0.8f));
    });
}

engine::TexturePtr Padlock() {
    return Cached("Padlock", 128, 128, [](Painter& p) {
        const auto shackle = [](float x, float y) {
            // The absolute value turns the disc into a ring, here from radius 19 to 37. Below y 72
            // the max cuts it off at y 60; the body, painted later, reaches up to 72 and hides the
            // cut ends.
            const float ring = std::fabs(CircleDistance(x, y, 64, 72, 28)) - 9;
            return y < 72 ? std::max(ring, 60 - y) : ring;
        };
        // Subtracting 3 grows the shape by 3 pixels for the outline, which is painted first to
        // stay behind the fill.
        p.Fill([&](float x, float y) { return shackle(x, y) - 3; }, kOutline);
        p.Fill(shackle, Color(0.82f, 0.84f, 0.9f, 1));
        p.Fill([](float x, float y) { return BoxDistance(x, y, 64, 40, 46, 36, 10); }, kOutline);
        p.Fill([](float x, float y) { return BoxDistance(x, y, 64, 40, 42, 32, 8); },
               Color(1.0f, 0.74f, 0.18f, 1));
        p.Fill(
            [](float x, float y) {
                return std::min(CircleDistance(x, y, 64, 48, 9), BoxDistance(x, y, 64, 32, 4, 14, 2));
            },
            kOutline);
    });
}

engine::TexturePtr Finger() {
    return Cached("Finger", 192, 256, [](Painter& p) {
        const auto hand = [](float x, float y) {
            const float finger = SegmentDistance(x, y, {92, 120}, {92, 222}, 22);
            const float fist = BoxDistance(x, y, 104, 92, 52, 62, 26);
            const float thumb = SegmentDistance(x, y, {60, 110}, {34, 150}, 18);
            // The minimum joins the parts into one shape before the outline is grown, so no
            // outline runs where they overlap.
            return std::min({finger, fist, thumb});
        };
        p.Fill([&](float x, float y) { return hand(x, y) - 6; }, kOutline);
        p.Fill(hand, Color::White());
        // Knuckle creases and the nail.
        for (float cy : {112.0f, 82.0f})
            p.Fill(
                [cy](float x, float y) {
                    return SegmentDistance(x, y, {120, cy}, {146, cy}, 2.5f);
                },
                Color(0.6f, 0.62f, 0.7f, 1));
        p.Fill([](float x, float y) { return BoxDistance(x, y, 92, 212, 11, 12, 6); },
               Color(0.86f, 0.88f, 0.94f, 1));
    });
}

engine::TexturePtr Cross() {
    return Cached("Cross", 96, 96, [](Painter& p) {
        p.Fill(
            [](float x, float y) {
                return std::min(SegmentDistance(x, y, {26, 26}, {70, 70}, 9),
                                SegmentDistance(x, y, {26, 70}, {70, 26}, 9));
            },
            Color::White());
    });
}

namespace {
// The logo on a square of `size` pixels (drawn for 256).
void PaintCubeStack(Painter& p, float size) {
    const float k = size / 256;
    // Isometric cubes of edge s: top, left and right faces in three shades of one colour.
    const auto cube = [&p](float cx, float cy, float s, Color top) {
        // The factors are the cosine and sine of 30 degrees. Below, c is the front bottom corner
        // and up the front corner of the top face.
        const float w = s * 0.866f, h = s * 0.5f;
        const V2 c{cx, cy}, up{cx, cy + s};
        const Color left = top * 0.78f, right = top * 0.6f;
        p.Polygon({{c.x, c.y}, {c.x - w, c.y + h}, {c.x - w, c.y + h + s}, {up.x, up.y}},
                  Color(left.r, left.g, left.b, 1));
        p.Polygon({{c.x, c.y}, {up.x, up.y}, {c.x + w, c.y + h + s}, {c.x + w, c.y + h}},
                  Color(right.r, right.g, right.b, 1));
        p.Polygon({{up.x, up.y}, {c.x - w, up.y + h}, {c.x, up.y + s}, {c.x + w, up.y + h}}, top);
    };
    // Each cube starts one edge, 62, above the last. The lowest must be painted first, since the
    // side faces of the next cube cover the top face beneath it.
    cube(128 * k, 10 * k, 62 * k, Color(0.36f, 0.55f, 1.0f, 1));
    cube(128 * k, 72 * k, 62 * k, Color(0.3f, 0.88f, 0.5f, 1));
    cube(128 * k, 134 * k, 62 * k, Color(1.0f, 0.7f, 0.2f, 1));
}
} // namespace

engine::TexturePtr CubeStack() {
    return Cached("CubeStack", 256, 256, [](Painter& p) { PaintCubeStack(p, 256); });
}

engine::TexturePtr CubeStackOfSize(int size) {
    // Made anew on each call, because Cached would keep returning the first size asked for.
    return Picture("CubeStack", size, size,
                   [size](Painter& p) { PaintCubeStack(p, static_cast<float>(size)); });
}

engine::TexturePtr Chevron() {
    return Cached("Chevron", 64, 64, [](Painter& p) {
        p.Fill(
            [](float x, float y) {
                return std::min(SegmentDistance(x, y, {22, 14}, {42, 32}, 6),
                                SegmentDistance(x, y, {22, 50}, {42, 32}, 6));
            },
            Color::White());
    });
}

engine::TexturePtr Star() {
    return Cached("Star", 128, 128, [](Painter& p) {
        // Five points around the centre, the inner corners at 0.45 of the outer radius.
        constexpr float kPi = 3.14159265f;
        std::vector<V2> corners;
        for (int i = 0; i < 10; ++i) {
            // Corner 0 is at 90 degrees, which gives the top tip (64, 120); the rest follow every
            // 36 degrees, the odd ones on the inner radius.
            const float r = i % 2 ? 27.0f : 60.0f;
            const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
            corners.push_back({64 + r * std::cos(a), 60 + r * std::sin(a)}); // y up
        }
        p.Fill(
            [corners](float x, float y) {
                float d = 1e9f;
                bool inside = false;
                for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                    const V2 a = corners[i], b = corners[j];
                    d = std::min(d, SegmentDistance(x, y, a, b, 0));
                    // Each edge crossed by a ray going right from the point flips the flag, so an
                    // odd count means inside; this also handles the star's notches, which
                    // Polygon's convex test cannot. The first condition rules out level edges,
                    // where the division would be by zero.
                    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -d : d;
            },
            Color::White());
    });
}

} // namespace content::art
