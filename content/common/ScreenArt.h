// ScreenArt: the pictures of the shared screens, painted procedurally once per process when
// first drawn or read (a headless run paints none): white
// shapes to tint (rounded boxes, discs), and icons in their own colours (coin, padlock,
// swiping hand, close cross, the logo's cube stack, chevrons of the swipe track).
#pragma once

#include "platform/render/Texture.h"

namespace content::art {

/// A white rounded box of w x h pixels with corner radius r (tinted by the image's colour).
[[nodiscard]] engine::TexturePtr RoundedBox(int w, int h, int r);
/// A white disc.
[[nodiscard]] engine::TexturePtr Disc();
[[nodiscard]] engine::TexturePtr Coin();
[[nodiscard]] engine::TexturePtr Padlock();
/// A hand pointing up, white with a dark outline.
[[nodiscard]] engine::TexturePtr Finger();
[[nodiscard]] engine::TexturePtr Cross();
/// Three stacked isometric cubes.
[[nodiscard]] engine::TexturePtr CubeStack();
/// The same stack on a square of `size` pixels, painted anew (the page's icons).
[[nodiscard]] engine::TexturePtr CubeStackOfSize(int size);
/// A white five-pointed star (tinted gold when earned).
[[nodiscard]] engine::TexturePtr Star();
/// A white chevron pointing right.
[[nodiscard]] engine::TexturePtr Chevron();

} // namespace content::art
