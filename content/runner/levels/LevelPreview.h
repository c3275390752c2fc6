// LevelPreview: a top-down picture of a runner level as the map loader lays it out, for a
// designer to read at a glance: the road in strips of columns (running left to right, the
// leftmost lane on top, as in the image and its text source), every tile in its colour with a
// letter, wall hit-point ranges, separators on their lane edges, the finish gate and its ten
// multipliers, the runner's start, z marks along the road, and a legend.
#pragma once

#include "platform/render/Texture.h"
#include "platform/storage/Result.h"

namespace content::runner {

/// Where things land in a preview. Pixel coordinates count from the picture's top-left.
struct PreviewGeometry {
    static constexpr int Cell = 18;            ///< pixels of one column (3 road units) and one lane
    static constexpr int ColumnsPerStrip = 40; ///< columns of road in one strip
    static constexpr int Margin = 40;          ///< left margin (lane labels), pixels
    static constexpr int StripGap = 30;        ///< room for the z marks above each strip
    static constexpr int Top = 36;             ///< room for the title

    int lanes = 4;
    int columns = 0; ///< road columns shown, from z = -30 to the road's end
    int strips = 0;
    int width = 0, height = 0;
    int legendTop = 0;

    /// The geometry for a level `lanes` high whose road ends at `roadEndZ`.
    [[nodiscard]] static PreviewGeometry For(int lanes, float roadEndZ);
    /// Top-left pixel of the cell of road column `roadColumn` (0 at z = -30) and `lane`.
    void CellOrigin(int roadColumn, int lane, int& x, int& y) const;
    /// The centre pixel of the cell of image column `column` (z = 3 * column) and `lane`.
    void TileCentre(int column, int lane, int& x, int& y) const;
};

/// The preview of `level`; `levelNumber` picks the road length (0: levels 3 on). The texture
/// is stored bottom row first, as every Texture.
[[nodiscard]] engine::Result<engine::TexturePtr> RenderPreview(const engine::Texture& level, int levelNumber);

} // namespace content::runner
