/*
 * Paints the skin textures and store icons from small colour functions and lists them with their
 * prices. A pattern gives a colour for a point, Render samples it into pixels, and Lazy wraps that
 * in a texture which paints itself on demand. MakeSkin pairs an icon and a block texture from one
 * pattern, and GetSkinsSettings collects the results once. The textures keep references to their
 * patterns, so the pattern lists must stay static and unchanged. AddSkins joins the catalogue to
 * the shared materials, which are themselves made from it.
 */
#include "content/common/SkinCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "content/common/SkinMaterials.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinManager.h"

namespace content {
namespace {

using engine::Color;

// A pattern maps texture coordinates (0..1, v up) to a colour.
using Pattern = std::function<Color(float u, float v)>;

// Repeatable pseudo-random value from 0 to 1 for a grid point: the same inputs give the same
// value, so a texture looks alike in each run. The arithmetic is unsigned because it is meant to
// wrap around.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise on a grid of `cells` per unit, tiling at the texture's edges.
float Noise(float u, float v, int cells, int seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int i, int j) {
        // Wraps grid indexes both ways, also for negative ones: with 4 cells, 4 becomes 0 and -1
        // becomes 3. The last column thus blends into the first and the texture tiles. `cells`
        // must be above 0.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Eases the blend so its slope is zero at the grid points, which hides the grid: 0.25 becomes
    // about 0.16, and 0.5 stays 0.5.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// A bevelled frame: darker towards the border, so neighbouring blocks read apart.
Color Framed(Color base, float u, float v, float width = 0.08f) {
    // Distance to the nearest border. On the border the colour is 0.62 of the base, and it climbs
    // to the full base at `width`: with 0.08, a point 0.04 from the edge gets 0.81.
    const float edge = std::min({u, v, 1 - u, 1 - v});
    if (edge >= width) return base;
    return Mix(base * 0.62f, base, edge / width);
}

// Sets alpha to 1 last, so the blending and scaling before it cannot leave a texture see-through.
Color Opaque(Color c) {
    return Color(c.r, c.g, c.b, 1);
}

// The position in this list is the skin's index, and GetSkinsSettings pairs it with the price at
// the same position. Reordering would change what an index looks like.
const std::vector<Pattern>& BallPatterns() {
    static const std::vector<Pattern> patterns{
        // Sunny: warm yellow.
        [](float u, float v) {
            const Color base = Mix(Color(1.0f, 0.72f, 0.18f), Color(1.0f, 0.86f, 0.32f), v);
            return Opaque(Framed(base, u, v));
        },
        // Candy: pink and white diagonal stripes.
        [](float u, float v) {
            // Four stripe pairs per edge. Where u + v is 0.3, the product is 1.2 and the remainder
            // 0.2, so the point is pink. A whole number of pairs lets the stripes meet across
            // tiles.
            const bool stripe = std::fmod((u + v) * 4.0f, 1.0f) < 0.5f;
            return Opaque(Framed(stripe ? Color(1.0f, 0.42f, 0.66f) : Color(1.0f, 0.93f, 0.96f), u, v));
        },
        // Mint: a soft checker.
        [](float u, float v) {
            const bool odd = (static_cast<int>(u * 4) + static_cast<int>(v * 4)) % 2 != 0;
            return Opaque(Framed(odd ? Color(0.36f, 0.86f, 0.7f) : Color(0.62f, 0.96f, 0.84f), u, v));
        },
        // Galaxy: deep purple with stars.
        [](float u, float v) {
            Color base = Mix(Color(0.18f, 0.08f, 0.42f), Color(0.42f, 0.16f, 0.7f), Noise(u, v, 4, 7));
            const int sx = static_cast<int>(u * 16), sy = static_cast<int>(v * 16);
            // About one cell in five of the 16 x 16 grid gets a star. d is measured in cells from
            // the cell's centre and the star fades out at a third of a cell, so it is not cut off
            // at the border.
            if (Hash(sx, sy, 3) > 0.8f) {
                const float cx = (static_cast<float>(sx) + 0.5f) / 16,
                            cy = (static_cast<float>(sy) + 0.5f) / 16;
                const float d = std::hypot(u - cx, v - cy) * 16;
                base = Mix(base, Color(1, 1, 0.95f), std::clamp(1.0f - d * 3.0f, 0.0f, 1.0f));
            }
            return Opaque(Framed(base, u, v));
        },
    };
    return patterns;
}

// Position 0 here is skin index 5, so the order must match the road prices in GetSkinsSettings.
const std::vector<Pattern>& HolePatterns() {
    static const std::vector<Pattern> patterns{
        // Slate: blue-grey paving.
        [](float u, float v) {
            const float n = Noise(u, v, 8, 11);
            return Opaque(Framed(Mix(Color(0.34f, 0.38f, 0.5f), Color(0.44f, 0.48f, 0.6f), n), u, v, 0.04f));
        },
        // Meadow: grass.
        [](float u, float v) {
            // Fine and coarse noise together; the weights add up to 1, which keeps n within 0 to
            // 1.
            const float n = Noise(u, v, 16, 5) * 0.6f + Noise(u, v, 4, 9) * 0.4f;
            return Opaque(Framed(Mix(Color(0.2f, 0.55f, 0.2f), Color(0.45f, 0.8f, 0.3f), n), u, v, 0.03f));
        },
        // Ice: pale blue with bright streaks.
        [](float u, float v) {
            // The high power thins the wave to narrow streaks: a height of 0.9 drops to about
            // 0.28. The noise shifts the phase by up to 4 radians, so the streaks bend.
            const float streak =
                std::pow(std::fabs(std::sin((u * 1.3f + v) * 9.0f + Noise(u, v, 4, 2) * 4)), 12.0f);
            const Color base = Mix(Color(0.62f, 0.84f, 0.98f), Color(0.85f, 0.95f, 1.0f), Noise(u, v, 6, 4));
            return Opaque(Framed(Mix(base, Color(1, 1, 1), streak * 0.8f), u, v, 0.03f));
        },
        // Lava: dark rock with glowing veins.
        [](float u, float v) {
            const float n = Noise(u, v, 6, 13);
            // Veins follow the line where the noise crosses 0.5. At 0.5 the glow is full, at 0.55
            // it is 0.3, and beyond about 0.07 away it is gone.
            const float vein = std::clamp(1.0f - std::fabs(n - 0.5f) * 14.0f, 0.0f, 1.0f);
            const Color rock = Mix(Color(0.16f, 0.08f, 0.08f), Color(0.3f, 0.12f, 0.1f), Noise(u, v, 12, 1));
            return Opaque(Mix(rock, Color(1.0f, 0.52f, 0.1f), vein));
        },
        // Desert: sand with dune ripples.
        [](float u, float v) {
            const float ripple = 0.5f + 0.5f * std::sin((v + Noise(u, v, 4, 8) * 0.3f) * 28.0f);
            return Opaque(
                Framed(Mix(Color(0.86f, 0.7f, 0.45f), Color(0.96f, 0.84f, 0.6f), ripple), u, v, 0.03f));
        },
        // Neon: dark tiles with a cyan grid.
        [](float u, float v) {
            // Distance from the middle of a cell, 0 to 0.5, so the larger of the two peaks at the
            // cell's border. The line starts at 0.42 and is fully lit from about 0.49.
            const float gu = std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f),
                        gv = std::fabs(std::fmod(v * 4.0f, 1.0f) - 0.5f);
            const float line = std::clamp((std::max(gu, gv) - 0.42f) * 14.0f, 0.0f, 1.0f);
            return Opaque(Mix(Color(0.06f, 0.05f, 0.16f), Color(0.2f, 0.95f, 1.0f), line));
        },
    };
    return patterns;
}

std::vector<engine::Color32> Render(const Pattern& pattern, int size, bool icon) {
    std::vector<engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, so u and v stay strictly between 0 and 1. The patterns rely
            // on this when they cast to cell numbers: u * 4 cannot reach 4.
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            Color c = pattern(u, v);
            if (icon) {
                // Rounded corners and a dark rim, so the icon reads as a tile on any button.
                const float r = 0.18f;
                // Distance to a rounded box: how far the point lies beyond an inner box of
                // half-size 0.32, less the radius. In the corner of a 128 pixel icon d is about
                // 9.5, well outside; in the middle it is about -23.
                const float qx = std::max(std::fabs(u - 0.5f) - (0.5f - r), 0.0f);
                const float qy = std::max(std::fabs(v - 0.5f) - (0.5f - r), 0.0f);
                const float d = (std::hypot(qx, qy) - r) * s; // pixels, negative inside
                // Alpha falls from 1 to 0 across one pixel around the outline, which smooths the
                // edge. The rim below darkens the outer 4 pixels and leaves this alpha as it is.
                c.a = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (d > -4) c = Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a);
            }
            pixels.push_back(c.ToColor32());
        }
    return pixels;
}

// Painted when first drawn or read: the store's icons and the unworn skins are never drawn in
// most runs, and a headless run draws nothing.
engine::TexturePtr Lazy(const Pattern& pattern, int size, bool icon, const char* name) {
    // The patterns are static: a reference outlives every texture.
    auto texture = std::make_shared<engine::Texture>(
        size, size, [&pattern, size, icon] { return Render(pattern, size, icon); });
    texture->name = name;
    return texture;
}

// `pattern` has to be an element of the static lists, because both textures keep a reference to
// it.
Gulfway::SkinInfo MakeSkin(int index, int price, const Pattern& pattern) {
    return {index, price, Lazy(pattern, 128, true, "SkinIcon"), Lazy(pattern, 64, false, "SkinTexture")};
}

} // namespace

std::shared_ptr<const Gulfway::SkinsSettings> GetSkinsSettings() {
    static const std::shared_ptr<const Gulfway::SkinsSettings> settings = [] {
        auto s = std::make_shared<Gulfway::SkinsSettings>();
        // Each default must be the index of an entry in its list, since GetSkinMaterials looks it
        // up there. Both defaults have price 0.
        s->defalutBallSkinIndex = 0;
        s->defaultHoleSkinIndex = 5;
        const int ballPrices[] = {0, 100, 250, 500};
        for (int i = 0; i < 4; ++i)
            s->ballSkins.push_back(MakeSkin(i, ballPrices[i], BallPatterns()[static_cast<std::size_t>(i)]));
        const int holePrices[] = {0, 100, 200, 300, 500, 800};
        // The count must match both holePrices and HolePatterns. For i = 2 this gives index 7,
        // price 200 and the ice pattern.
        for (int i = 0; i < 6; ++i)
            s->holeSkins.push_back(
                MakeSkin(5 + i, holePrices[i], HolePatterns()[static_cast<std::size_t>(i)]));
        return s;
    }();
    return settings;
}

// The changer gets the shared materials, not copies, so a texture written into one shows on
// everything that uses it.
void AddSkins(engine::GameObject& holder) {
    holder.AddComponent<Gulfway::SkinManager>().skinsSettings = GetSkinsSettings();
    auto& changer = holder.AddComponent<Gulfway::SkinChanger>();
    changer.ballMaterial = GetSkinMaterials().ball;
    changer.holeMaterial = GetSkinMaterials().hole;
}

} // namespace content
