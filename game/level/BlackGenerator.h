// BlackGenerator: lays out a field of black blocks, one per opaque pixel of the image at the
// application's data folder + "/KPX/BlackStatic.png", under its own object (replacing what
// was there), then shrinks the field to 0.4. No game code calls it; scene content does.
//
// Notes:
//  - Columns run along z from the generator's world z, one unit each; rows run across x
//    from -(height / 2), the other way from the map loader's lanes.
//  - A missing or broken image, or no blackStatic template, is a content error: logged once
//    per Generate with the path, and nothing is placed.
#pragma once

#include <string>

#include "platform/core/Color32.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

class BlackGenerator : public engine::Component {
public:
    /// The image, relative to the application's data folder.
    static constexpr const char* ImagePath = "/KPX/BlackStatic.png";
    /// Name given to every block.
    static constexpr const char* BlockName = "BlackStatic";

    /// The block placed per pixel; set in the scene.
    engine::TemplateRef blackStatic;

    /// Clears, then places one block per opaque pixel and sets the local scale to 0.4.
    void Generate();
    /// Local scale back to 1; every child destroyed at once.
    void Clear();
    /// One block for pixel (x, y) of an image whose rows are centred on `w`, unless `c` is
    /// fully transparent.
    void SpawnTileAt(engine::Color32 c, int x, int y, float w);

    /// The full path Generate reads: Application::DataPath() + ImagePath.
    [[nodiscard]] static std::string SourcePath();
};
