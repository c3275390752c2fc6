// The map loader: the tile table pixel by pixel, wall hit points, separator keys, the finish
// and its ten sections, the road by level number, the tower, and bad content (a colour with
// no enemy template, two separators at one spot) logged without stopping the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/common/FloatText.h"
#include "game/common/Names.h"
#include "game/level/LevelTiles.h"
#include "game/level/Separator.h"
#include "game/stack/FinishMultiplier.h"
#include "game/stack/GameOverManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

namespace {

// Holders whose lent objects show what a pixel built.
constexpr const char* kHolders[] = {
    "CubesHolder",      "CoinsHolder",           "WallStackHolders", "WaterBlocksHolder",
    "SeparatorHolders", "SmallSeparatorHolders", "FinishHolder",     "FinishMultipliersHolder",
    "_LEVEL_LOADER"};

// Counts the active children of each holder. Taken before and after one SpawnTileAt, two of these
// show which holder gained an object and that the others did not.
std::map<std::string, std::size_t> Census() {
    std::map<std::string, std::size_t> counts;
    for (const char* h : kHolders)
        counts[h] = LentCount(h);
    return counts;
}

// Returns the objects past the first `before` active ones, so it relies on newly lent objects
// coming last in child order. With 2 before and 3 now, it gives the third. The min keeps the start
// inside the list when the holder has shrunk, and the result is then empty.
std::vector<GameObject*> NewIn(const char* holder, std::size_t before) {
    auto all = Lent(holder);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
}

} // namespace

class MapLoader : public gametest::GameFixture {
protected:
    void Load(std::vector<std::shared_ptr<const Texture>> levels) {
        LoadRunner(std::move(levels));
        Frames(1); // the tower is built on the first frame, the level at its end
    }
};

TEST_F(MapLoader, EachPixelBuildsTheTileOfItsColourInItsLaneAndColumn) {
    struct Case {
        const char* what;
        Color32 color;
        // Also decides the clean-up after the case, since enemies hang under the loader itself and
        // not under a pool holder.
        const char* holder; // nullptr: nothing is built
        // World position of the built object; not looked at when the holder is nullptr.
        Vector3 position;
    };
    // Pixel (5, 1) of a 4-high image: lane x = (2 - 1) * 3 = 3, road z = 5 * 3 = 15.
    const Case cases[] = {
        {"alpha 0 builds nothing, whatever the bytes", {255, 255, 255, 0}, nullptr, {}},
        {"opaque black is the enemy of Enemy/000", {0, 0, 0, 255}, "_LEVEL_LOADER", {3, 0, 15}},
        {"half-transparent black is that enemy too", {0, 0, 0, 128}, "_LEVEL_LOADER", {3, 0, 15}},
        {"dark grey below the cube thresholds", {20, 20, 40, 255}, nullptr, {}},
        {"blue above 63 is a cube", {20, 20, 64, 255}, "CubesHolder", {3, 0, 15}},
        {"a bright colour below full alpha", {200, 10, 10, 200}, nullptr, {}},
        {"water", {0, 255, 255, 255}, "WaterBlocksHolder", {3, -0.2f, 15}},
        {"wall of the first wall colour", {255, 0, 255, 255}, "WallStackHolders", {3, 2.75f, 15}},
        {"separator on the lane's left edge", {141, 198, 63, 255}, "SeparatorHolders", {1.5f, 1, 15}},
        {"small separator", {212, 255, 152, 255}, "SmallSeparatorHolders", {1.5f, 1, 15}},
        {"coin", {255, 255, 0, 255}, "CoinsHolder", {3, 0.25f, 15}},
        {"finish blank, kept with the coins", {255, 0, 0, 255}, "CoinsHolder", {3, 0.25f, 15}},
    };
    Load({runnertest::EmptyLevel()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Separators enter this index when they are built, so each case starts with it empty and
        // finds nothing left by the one before.
        HoleOf().zIndex.Clear();
        const auto before = Census();
        // The last argument is the row that lies at x = 0, half the image height. Row 1 with 2.0
        // gives x = (2 - 1) * 3 = 3, and column 5 gives z = 15.
        Loader().SpawnTileAt(c.color, 5, 1, 2.0f);
        const auto after = Census();
        // Checks every holder, not just the expected one, so a tile that builds something extra
        // elsewhere fails too.
        for (const char* h : kHolders) {
            const std::size_t expected = before.at(h) + (c.holder && std::string(c.holder) == h ? 1 : 0);
            EXPECT_EQ(after.at(h), expected) << h;
        }
        if (!c.holder) continue;
        auto built = NewIn(c.holder, before.at(c.holder));
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0]->GetTransform().Position(), c.position);
        // The object is taken away again so that the next case starts from the same counts. An
        // enemy is a child of the loader and goes with EmptyMap; the rest go back to their pool.
        if (std::string(c.holder) == "_LEVEL_LOADER")
            Loader().EmptyMap();
        else
            ObjectPool::Return(*built[0]);
    }
    // Colours that build nothing are skipped silently: (20, 20, 40) must not be reported as a
    // missing enemy template.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(MapLoader, CubesAndCoinsGetTheirNameLayerScaleAndStillBodies) {
    // Rows are written from the top, while pixel rows count from the bottom. The second of four is
    // row 2, so x = (2 - 2) * 3 = 0; the cube in column 0 stands at z = 0 and the coin in column 2
    // at z = 6.
    Load({gametest::LevelFromRows({"....", "c.o.", "....", "...."})});
    auto cubes = Lent("CubesHolder");
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0]->Name(), "Cube");
    EXPECT_EQ(cubes[0]->Layer(), 15);
    EXPECT_EQ(cubes[0]->GetTransform().LocalScale(), Vector3(2, 0.5f, 2.5f));
    EXPECT_TRUE(cubes[0]->GetComponent<Rigidbody>()->IsKinematic());
    auto coins = Lent("CoinsHolder");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->GetTransform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(coins[0]->GetTransform().Position(), Vector3(0, 0.25f, 6));
}

TEST_F(MapLoader, AOneRowImagePutsEveryTileInTheMiddleLane) {
    // Half of a single row has to come out as 0. A half of 0.5 would put these cubes at x = 1.5,
    // between two lanes.
    Load({gametest::LevelFromRows({"cccc"})});
    auto cubes = Lent("CubesHolder");
    ASSERT_EQ(cubes.size(), 4u);
    for (std::size_t i = 0; i < cubes.size(); ++i)
        EXPECT_EQ(cubes[i]->GetTransform().Position(), Vector3(0, 0, 3.0f * static_cast<float>(i)));
}

TEST_F(MapLoader, TilesFollowTheLoadersWorldZ) {
    Load({runnertest::EmptyLevel()});
    // The loader's z is added to the column before the step of 3 is applied. Adding it afterwards
    // would put the cube at 10 + 2 * 3 = 16 instead of 36.
    Loader().GetTransform().SetPosition({0, 0, 10});
    Loader().SpawnTileAt({255, 255, 255, 255}, 2, 0, 2.0f);
    auto cubes = Lent("CubesHolder");
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0]->GetTransform().Position(), Vector3(6, 0, 36)); // (10 + 2) * 3
}

TEST_F(MapLoader, OnlyWaterBuildsOnEveryPassAndAnEmptyPassListBuildsNothing) {
    Load({runnertest::EmptyLevel()});
    // The length of this list is the number of passes SpawnTileAt makes over a pixel, whatever the
    // entries hold. Three passes give three water blocks, but still one cube.
    Loader().colorToPrefab.resize(3);
    Loader().SpawnTileAt({0, 255, 255, 255}, 1, 2, 2.0f);
    Loader().SpawnTileAt({255, 255, 255, 255}, 2, 2, 2.0f);
    auto water = Lent("WaterBlocksHolder");
    ASSERT_EQ(water.size(), 3u);
    // All three blocks lie on the same spot, pixel (1, 2): x = (2 - 2) * 3 = 0 and z = 1 * 3 = 3.
    // They are there without being drawn.
    for (GameObject* block : water) {
        EXPECT_EQ(block->GetTransform().Position(), Vector3(0, -0.2f, 3));
        EXPECT_FALSE(RendererOn(*block));
    }
    EXPECT_EQ(LentCount("CubesHolder"), 1u);

    // With no pass left even water builds nothing, so the counts below stay at the 1 cube and 3
    // blocks from before.
    Loader().colorToPrefab.clear();
    Loader().SpawnTileAt({255, 255, 255, 255}, 3, 2, 2.0f);
    Loader().SpawnTileAt({0, 255, 255, 255}, 3, 2, 2.0f);
    EXPECT_EQ(LentCount("CubesHolder"), 1u);
    EXPECT_EQ(LentCount("WaterBlocksHolder"), 3u);
}

TEST_F(MapLoader, WallHitPointsComeFromTheRangeOfTheColoursPosition) {
    Load({runnertest::EmptyLevel()});
    // A sixth colour falls back to the range of position 0.
    Loader().wallStackColors.push_back({10, 200, 90, 255});
    struct Range {
        int min, max; // max excluded
    };
    // One entry per position in wallStackColors. The sixth repeats the first because the colour
    // added above has no range of its own.
    const Range ranges[] = {{5, 15}, {6, 10}, {10, 14}, {14, 19}, {19, 25}, {5, 15}};
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        SCOPED_TRACE("colour position " + std::to_string(i));
        std::set<int> seen;
        // Both ends of the range must turn up at least once. In the widest range, ten values, an
        // even draw would miss a given value 300 times with a chance of about 0.9^300, or 2 in
        // 10^14.
        for (int draw = 0; draw < 300; ++draw) {
            Loader().SpawnTileAt(Loader().wallStackColors[i], 3, 0, 2.0f);
            // Each wall is returned at the end of its draw, so the last active one is the wall
            // just built.
            GameObject* wall = Lent("WallStackHolders").back();
            const auto* hp =
                wall->GetTransform().GetChild(0).GetGameObject().GetComponentInChildren<TextBase>(true);
            seen.insert(std::stoi(hp->GetText()));
            ObjectPool::Return(*wall);
        }
        // The set is sorted, so its first and last elements are the lowest and highest hit points
        // drawn. For the range 5 to 15 these must be 5 and 14.
        EXPECT_EQ(*seen.begin(), ranges[i].min);
        EXPECT_EQ(*seen.rbegin(), ranges[i].max - 1);
    }
}

TEST_F(MapLoader, EachWallKeepsItsOwnColourAndIsListedByItsPosition) {
    Load({gametest::LevelFromRows({"........", "..w.....", "........", "....w..."}, {255, 0, 255, 255})});
    // Pixel (6, 3) lies at x = (2 - 3) * 3 = -3 and z = 18. It is built after the load, so it
    // comes last both in the holder and in the list of positions.
    Loader().SpawnTileAt(Loader().wallStackColors[2], 6, 3, 2.0f);
    auto walls = Lent("WallStackHolders");
    ASSERT_EQ(walls.size(), 3u);
    // The wall takes the pixel's red, green and blue, but its alpha is 240 instead of the pixel's
    // 255.
    const Color magenta = Color::FromColor32({255, 0, 255, 240});
    const Color32 c2 = Loader().wallStackColors[2];
    EXPECT_EQ(walls[0]->GetComponent<Renderer>()->SharedMaterial()->GetColor(), magenta);
    EXPECT_EQ(walls[2]->GetComponent<Renderer>()->SharedMaterial()->GetColor(),
              Color::FromColor32({c2.r, c2.g, c2.b, 240}));
    // These two walls have the same colour and still need separate materials; with a shared one, a
    // change to one wall would show on the other.
    EXPECT_NE(walls[0]->GetComponent<Renderer>()->SharedMaterial(),
              walls[1]->GetComponent<Renderer>()->SharedMaterial());
    // Each entry is x=z. The order is that of the columns, not of the rows: column 2 gives "0=6",
    // column 4 on the bottom row gives "6=12", and then comes the wall added by hand.
    EXPECT_EQ(Loader().xz, (std::vector<std::string>{"0=6", "6=12", "-3=18"}));
}

TEST_F(MapLoader, SeparatorsAreKeyedByPositionAndLengthWithShortestFloatText) {
    Load({gametest::LevelFromRows({"....", "..S.", ".s..", "...."})});
    // A key is the left edge of the lane, the road z and the separator's length. For the small
    // one, lane x = 3 gives 3 - 1.5 = 1.5, column 1 gives z = 3, and 17 is its length; the long
    // one ends in 29.
    const auto& entries = HoleOf().zIndex.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Column order: the small separator (column 1, lane x = 3) comes first.
    EXPECT_EQ(entries[0].key, "1.5+3+17");
    EXPECT_EQ(entries[0].z, 3.0f);
    EXPECT_EQ(entries[1].key, "-1.5+6+29");
    EXPECT_EQ(entries[1].z, 6.0f);

    struct Text {
        float value;
        const char* text;
    };
    // Keys are compared as text, so one number must have one spelling. Minus zero has to read "0",
    // or the same spot could get two keys.
    for (const Text& t : {Text{-1.5f, "-1.5"}, Text{37.0f, "37"}, Text{-0.0f, "0"}, Text{1.44f, "1.44"},
                          Text{0.1f, "0.1"}, Text{456.0f, "456"}})
        EXPECT_EQ(runner::FloatText(t.value), t.text) << t.value;
}

TEST_F(MapLoader, ASecondSeparatorAtTheSameSpotIsLoggedAndTheFirstIsKept) {
    Load({runnertest::EmptyLevel()});
    Loader().SpawnTileAt({141, 198, 63, 255}, 4, 1, 2.0f);
    Loader().SpawnTileAt({141, 198, 63, 255}, 4, 1, 2.0f);
    EXPECT_EQ(HoleOf().zIndex.Size(), 1u);
    // The key in the message follows from the pixel: x = (2 - 1) * 3 - 1.5 = 1.5, z = 4 * 3 = 12,
    // length 29.
    EXPECT_EQ(log.Count("the separator of pixel (4, 1) stands at the spot of an earlier one (\"1.5+12+29\")",
                        LogLevel::Error),
              1u);
    Frames(2); // the game goes on
    EXPECT_EQ(HoleOf().zIndex.Size(), 1u);
}

TEST_F(MapLoader, AColourWithoutEnemyTemplateIsLoggedOncePerLoadAndPlacesNothing) {
    auto level = gametest::LevelFromRows({"....", "....", "....", "...."});
    // Two pixels share the unknown colour, which shows that the message is written per colour and
    // not per pixel. The template name is made from the channel values, here 0, 0 and 9.
    level->SetPixel(1, 0, {0, 0, 9, 255});
    level->SetPixel(2, 3, {0, 0, 9, 255});
    level->SetPixel(3, 3, {0, 0, 0, 255});
    Load({level});
    EXPECT_EQ(
        log.Count("level 1: colour (0, 0, 9, 255) has no enemy template \"Enemy/009\"", LogLevel::Error), 1u);
    EXPECT_EQ(Loader().GetTransform().ChildCount(), 1u); // only the known enemy
    // A second load reports the colour again, so the total becomes 2: what has been reported is
    // remembered for one load only.
    Loader().LoadMap();
    EXPECT_EQ(log.Count("has no enemy template", LogLevel::Error), 2u);
    EXPECT_EQ(Loader().GetTransform().ChildCount(), 1u) << "the last load's enemy is gone";
}

TEST_F(MapLoader, EnemyPartsGetMeshCollidersOnLayer16AndTheRootKeepsItsOwn) {
    Load({gametest::LevelFromRows({"....", "..e.", "....", "...."})});
    ASSERT_EQ(Loader().GetTransform().ChildCount(), 1u);
    GameObject& enemy = Loader().GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(enemy.Layer(), 20);
    // The root is checked apart from its parts, because the walk below looks at children only and
    // so does not visit it.
    EXPECT_EQ(enemy.GetComponent<MeshCollider>(), nullptr);
    // Walks the whole tree below the enemy with a list of transforms still to visit, so parts
    // nested at any depth are checked, not just the direct children.
    std::vector<Transform*> stack{&enemy.GetTransform()};
    int parts = 0;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < t->ChildCount(); ++i) {
            GameObject& part = t->GetChild(i).GetGameObject();
            EXPECT_EQ(part.Layer(), 16) << part.Name();
            EXPECT_NE(part.GetComponent<MeshCollider>(), nullptr) << part.Name();
            stack.push_back(&part.GetTransform());
            ++parts;
        }
    }
    // Without this an enemy with no parts would pass, since the loop would have checked nothing.
    EXPECT_GT(parts, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(MapLoader, TheLogLineAndTheRoadFollowTheLevelNumber) {
    struct Case {
        // The stored number counts from 0 and wraps at the number of levels: 3 with 3 levels is
        // the first level again, 11 with 12 levels is the twelfth.
        int stored, levels;
        const char* line;
        std::size_t rows;
        float lastZ;
    };
    // Road rows are 3 apart and start at z = -30, so 163 rows end at -30 + 162 * 3 = 456 and 211
    // rows at -30 + 210 * 3 = 600. The wrapped level 3 gets the road of the first level.
    for (const Case& c :
         {Case{0, 3, "LOAD LEVEL :: 0001.png", 163, 456}, Case{1, 3, "LOAD LEVEL :: 0002.png", 163, 456},
          Case{2, 3, "LOAD LEVEL :: 0003.png", 211, 600}, Case{3, 3, "LOAD LEVEL :: 0001.png", 163, 456},
          Case{11, 12, "LOAD LEVEL :: 0012.png", 211, 600}}) {
        SCOPED_TRACE(c.line);
        // The scene and log of the previous case are cleared first; otherwise its road blocks and
        // its load line would be counted again. The level number has to be stored before the load
        // that uses it.
        runtime.DestroySceneObjects();
        log.Clear();
        PlayerPrefs::SetInt("level", c.stored);
        // The same empty image stands in for every level, so the road can differ only through the
        // level number.
        std::vector<std::shared_ptr<const Texture>> levels(static_cast<std::size_t>(c.levels), EmptyLevel());
        Load(levels);
        EXPECT_EQ(log.Count(c.line), 1u);
        auto road = Lent("RoadBlocksHolder");
        EXPECT_EQ(road.size(), c.rows * 4);
        float minZ = 1e9f, maxZ = -1e9f;
        std::set<float> lanes;
        for (GameObject* block : road) {
            const Vector3 p = block->GetTransform().Position();
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
            lanes.insert(p.x);
            EXPECT_EQ(p.y, -0.2f);
        }
        EXPECT_EQ(minZ, -30.0f);
        EXPECT_EQ(maxZ, c.lastZ);
        EXPECT_EQ(lanes, (std::set<float>{-3, 0, 3, 6}));
    }
}

TEST_F(MapLoader, TheFinishLaysTenSectionsAndTheTenthIsClosedWithItsFinalBlock) {
    // The finish pixel in column 2: gate at 15 + 6, sections from 30 + 6, one section length apart.
    Load({gametest::LevelFromRows({"....", "..F.", "....", "...."})});
    GameObject& finish = Named("Finish");
    EXPECT_EQ(finish.GetTransform().Position(), Vector3(1.44f, 0.01f, 21));
    for (int m = 1; m <= 10; ++m) {
        SCOPED_TRACE("section " + std::to_string(m));
        // The joined name is a temporary string that lives until the end of this statement, long
        // enough for the search; do not keep its pointer.
        GameObject& section = Named(("FinishMultiplier" + std::to_string(m)).c_str());
        EXPECT_EQ(section.GetTransform().Position(),
                  Vector3(0, 0.01f, 36.0f + LevelTiles::FinishMultiplierLength * static_cast<float>(m - 1)));
        const auto& fm = *section.GetComponent<FinishMultiplier>();
        // Four colours repeat over the ten sections: 1, 5 and 9 use index 0, and the tenth uses
        // index (10 - 1) % 4 = 1.
        const std::size_t l = static_cast<std::size_t>((m - 1) % 4);
        EXPECT_EQ(fm.leftX->GetText(), std::to_string(m) + "X");
        EXPECT_EQ(fm.rightX->GetText(), std::to_string(m) + "X");
        EXPECT_EQ(fm.leftCube->GetComponent<Renderer>()->SharedMaterials(),
                  Renderer::MaterialList{Loader().finishMaterials[l]});
        EXPECT_EQ(fm.rightCube->GetComponent<Renderer>()->SharedMaterials(),
                  Renderer::MaterialList{Loader().finishMaterials[l]});
        // The centre cube is compared by colour, not by material, because each section has its own
        // material there.
        EXPECT_EQ(fm.centerCube->GetComponent<Renderer>()->SharedMaterial()->GetColor(),
                  Loader().finishColors[l]);
        Transform& t = section.GetTransform();
        Transform& other = *t.Find("Other");
        for (std::size_t i = 0; i < other.ChildCount(); ++i)
            EXPECT_EQ(other.GetChild(i).GetGameObject().GetComponent<Renderer>()->SharedMaterial(),
                      Loader().finishMaterials[l]);
        EXPECT_EQ(t.Find("10th")->GetGameObject().ActiveSelf(), m == 10);
        EXPECT_EQ(t.Find("Canvas10th")->GetGameObject().ActiveSelf(), m == 10);
        Transform& lanes = *t.Find("Lanes");
        ASSERT_EQ(lanes.ChildCount(), 4u);
        for (std::size_t li = 0; li < lanes.ChildCount(); ++li) {
            Transform& lane = lanes.GetChild(li);
            std::vector<int> open;
            for (std::size_t s = 0; s < lane.ChildCount(); ++s) {
                // Each cell holds the floor as child 0 and the slot as child 1, and exactly one of
                // the two is active. An active slot means the cell is open.
                GameObject& floor = lane.GetChild(s).GetChild(0).GetGameObject();
                GameObject& slot = lane.GetChild(s).GetChild(1).GetGameObject();
                EXPECT_EQ(floor.GetComponent<Renderer>()->SharedMaterial(), Loader().finishMaterials[l]);
                EXPECT_NE(floor.ActiveSelf(), slot.ActiveSelf());
                EXPECT_EQ(RendererOn(slot), floor.ActiveSelf()) << "an open slot hides its cube";
                if (slot.ActiveSelf()) open.push_back(static_cast<int>(s));
            }
            // The closed section has no open cell, so the checks on the run of open cells do not
            // apply to it.
            if (m == 10) {
                EXPECT_TRUE(open.empty());
                continue;
            }
            // One run of open cells from the first or second cell to the last or the one before.
            ASSERT_EQ(lane.ChildCount(), static_cast<std::size_t>(LevelTiles::FinishCellsPerLane));
            ASSERT_FALSE(open.empty());
            // First and last index span as many cells as were found only when there is no gap.
            // Cells 1, 2 and 4 would give 4 - 1 + 1 = 4 against 3 found.
            EXPECT_EQ(open.back() - open.front() + 1, static_cast<int>(open.size())) << "contiguous";
            EXPECT_LE(open.front(), 1);
            EXPECT_GE(open.back(), LevelTiles::FinishCellsPerLane - 2);
        }
    }
    // Sections sharing a colour still own their centre cube's material.
    EXPECT_NE(Named("FinishMultiplier2")
                  .GetComponent<FinishMultiplier>()
                  ->centerCube->GetComponent<Renderer>()
                  ->SharedMaterial(),
              Named("FinishMultiplier6")
                  .GetComponent<FinishMultiplier>()
                  ->centerCube->GetComponent<Renderer>()
                  ->SharedMaterial());
}

TEST_F(MapLoader, TheTowerIsBuiltOnceHiddenUnderTheFigureOnTop) {
    Load({runnertest::EmptyLevel()});
    Transform& stacks = Stacks();
    ASSERT_EQ(stacks.ChildCount(), 100u);
    for (std::size_t i = 0; i < stacks.ChildCount(); ++i)
        EXPECT_FALSE(RendererOn(stacks.GetChild(i).GetGameObject()));
    EXPECT_EQ(stacks.LocalPosition(), Vector3(0, kTowerStart, 0.25f));
    Transform& top = stacks.GetChild(99);
    Transform& orvo = Named(names::OrvoPlayer).GetTransform();
    EXPECT_EQ(orvo.Parent(), &top);
    // Compared with a tolerance, since world heights are summed up through the parents in floats.
    EXPECT_NEAR(orvo.Position().y, top.Position().y + 0.5f, 1e-4f);
    // The top cube lies just under the road's surface, so a cube collected shows on the road.
    EXPECT_NEAR(top.Position().y, -0.25f, 1e-4f);
    Loader().LoadMap();
    EXPECT_EQ(stacks.ChildCount(), 100u) << "a level load does not build the tower again";
}

TEST_F(MapLoader, ALoadPutsTheSteeringBackInTheMiddleAndStartsFresh) {
    Load({gametest::LevelFromRows({"....", "..w.", "..S.", "...."})});
    Frames(1);
    PlayerController& pc = Controller();
    // From here to RaiseTower each value is moved away from its fresh state, so the checks after
    // LoadMap can pass only if the load itself puts it back.
    pc.ssss = true;
    pc.currentLane = pc.lastLane = 3;
    pc.lastPoint = 40;
    Named(names::Separator).GetComponent<Separator>()->lastLane = 2;
    Named(names::Hole).GetTransform().SetPosition({6, 0.5f, 0});
    Named(names::GameOver).GetComponent<GameOverManager>()->hitEnemy = false;
    RaiseTower(4);
    Loader().LoadMap();
    EXPECT_FALSE(pc.ssss);
    EXPECT_EQ(pc.currentLane, 0);
    EXPECT_EQ(pc.lastLane, 0);
    EXPECT_EQ(pc.lastPoint, 0);
    EXPECT_EQ(Named(names::Separator).GetComponent<Separator>()->lastLane, 0);
    EXPECT_TRUE(Named(names::GameOver).GetComponent<GameOverManager>()->hitEnemy);
    EXPECT_EQ(TowerY(), kTowerStart);
    // The level has one wall and one separator. A count of 2 in either list would mean the second
    // load added to the first one's entries instead of starting over.
    EXPECT_EQ(Loader().xz.size(), 1u);
    EXPECT_EQ(HoleOf().zIndex.Size(), 1u);
    // The hole slides back to the middle, so its x is checked only after some frames, unlike the
    // values above, which are reset within LoadMap.
    Frames(3); // the 0.01 s tween
    EXPECT_EQ(Named(names::Hole).GetTransform().Position().x, 0.0f);
}
