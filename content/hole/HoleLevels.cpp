#include "content/hole/HoleLevels.h"

#include <vector>

#include "content/hole/HoleTemplates.h"

using engine::TemplateRef;

namespace content::hole {

std::shared_ptr<Gulfway::GenerationSettings> MakeSettings(const std::shared_ptr<const HoleLook>& look) {
    using namespace shapes;
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "HoleGenerationSettings";
    // The first two pieces cover the stretch behind the start and the first one ahead.
    settings->startRoadPosition = -RoadLength;
    settings->roadLength = RoadLength;
    settings->startObstaclesPosition = StartObstaclesPosition;
    settings->distanceBetweenObstacles = DistanceBetweenObstacles;

    // Sets reused across levels (a set is a recipe: each level copies it afresh).
    const TemplateRef rowsMiddle = DataSet("RowsMiddle", Rows(1.5f, 5, 3));
    const TemplateRef rowsLeft = DataSet("RowsLeft", Rows(-1.5f, 4, 4));
    const TemplateRef rowsRight = DataSet("RowsRight", Rows(4.5f, 4, 4));
    const TemplateRef coinsLeft = DataSet("CoinsLeft", CoinLine(-2, 8));
    const TemplateRef coinsRight = DataSet("CoinsRight", CoinLine(5, 8));
    const TemplateRef coinsMiddle = DataSet("CoinsMiddle", CoinLine(1.5f, 10));
    const TemplateRef blockSmall = DataSet("BlockSmall", Block(1.5f, 3, 3, 2));
    const TemplateRef blockLeft = DataSet("BlockLeft", Block(-1, 4, 4, 2));
    const TemplateRef blockRight = DataSet("BlockRight", Block(4, 4, 4, 3));
    const TemplateRef pyramid = DataSet("Pyramid", Pyramid(1.5f, 4));
    const TemplateRef pyramidLeft = DataSet("PyramidLeft", Pyramid(-1, 5));
    const TemplateRef pyramidRight = DataSet("PyramidRight", Pyramid(4, 5));
    const TemplateRef crates = CrateSet(look, "Crates", 1.5f, 4, 3, 1);
    const TemplateRef cratesTall = CrateSet(look, "CratesTall", -0.5f, 3, 2, 3);
    const TemplateRef cratesRight = CrateSet(look, "CratesRight", 4.5f, 3, 3, 2);
    const TemplateRef carousel = SpinningSet("Carousel", 1.5f, 60, Ring(2.4f, 16, 2));
    const TemplateRef carouselFast = SpinningSet("CarouselFast", 0, -110, Ring(2.0f, 12, 3));
    const TemplateRef wheel = WheelSet("Wheel", 1.5f, 2.6f, 70, Wheel(6, 3));
    const TemplateRef wheelLeft = WheelSet("WheelLeft", -0.5f, 3.0f, -90, Wheel(8, 4));
    const TemplateRef blockWide = DataSet("BlockWide", Block(1.5f, 6, 4, 3));
    const TemplateRef rowsWide = DataSet("RowsWide", Rows(1.5f, 6, 4));
    // Mined sets: bombs where a hole left alone goes, beside or behind what is worth having.
    const TemplateRef rowsRightMined =
        DataSet("RowsRightMined", With(Rows(4.5f, 4, 4), Bombs({-1.2f, 0, 1.2f}, 3)));
    const TemplateRef rowsMiddleMined =
        DataSet("RowsMiddleMined", With(Rows(1.5f, 5, 3), Bombs({1.5f}, 1.1f)));
    const TemplateRef coinsMiddleMined =
        DataSet("CoinsMiddleMined", With(CoinLine(1.5f, 10), Bombs({1.5f}, 13.5f)));
    const TemplateRef rowsWideMined = DataSet("RowsWideMined", With(Rows(1.5f, 6, 4), Bombs({1.5f}, 7.5f)));

    // The first level has no bombs; from the second on they lie where a hole left alone goes.
    settings->levels = {
        {"", {rowsMiddle, coinsMiddle, blockSmall, rowsLeft, pyramid, coinsRight}},
        {"", {rowsRightMined, crates, coinsLeft, carousel, blockLeft, pyramid, coinsMiddle}},
        {"", {blockSmall, wheel, coinsRight, cratesTall, rowsMiddleMined, pyramidRight, coinsLeft, carousel}},
        {"",
         {pyramidLeft, coinsMiddleMined, carouselFast, blockRight, cratesRight, rowsLeft, wheel, coinsRight,
          blockLeft}},
        {"",
         {rowsMiddle, wheelLeft, coinsLeft, pyramidRight, crates, blockWide, carouselFast, blockLeft,
          coinsMiddle, rowsWideMined, coinsRight, pyramid}},
    };
    settings->OnValidate();
    return settings;
}

} // namespace content::hole
