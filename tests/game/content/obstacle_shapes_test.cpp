// The obstacle shapes' baked layouts: the shipped file holds what the generator makes now, a
// start takes the layouts from it, and a missing, broken or stale file is logged and the
// shapes come out the same, laid out at load time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/generated/BakedShapes.h"
#include "content/generated/ObstacleShapes.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "tests/game/GameFixture.h"
#include "tests/platform/storage/TempFolder.h"

using namespace engine;
using content::generated::BakedShape;

namespace {

const char* const kPaths[] = {content::generated::SpherePath, content::generated::TorusPath,
                              content::generated::LetterPath};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The cube offsets a copy of the registered shape at `path` is built with.
std::vector<Vector3> RegisteredCubes(const char* path) {
    std::vector<Vector3> cubes;
    TemplateRef shape = Resources::TryLoad<Template>(path);
    if (!shape) return cubes;
    GameObject& copy = shape->Instantiate({0, 900, 0}, Quaternion::Identity());
    for (std::size_t i = 0; i < copy.GetTransform().ChildCount(); ++i)
        cubes.push_back(copy.GetTransform().GetChild(i).LocalPosition());
    DestroyImmediate(copy);
    return cubes;
}

class ObstacleShapes : public gametest::GameFixture {
protected:
    ~ObstacleShapes() override { Application::SetDataPath(content::DefaultAssetsDir().string()); }

    /// Registers the shapes again with `text` as the assets folder's layouts file (none when null).
    void RegisterWith(const std::string* text) {
        for (const char* path : kPaths)
            Resources::Remove(path);
        std::filesystem::create_directories(folder / "obstacles");
        if (text) std::ofstream(folder / content::generated::ShapesFile, std::ios::binary) << *text;
        Application::SetDataPath(folder.Path().string());
        log.Clear();
        content::generated::RegisterObstacleShapes();
    }

    enginetest::TempFolder folder;
};

TEST_F(ObstacleShapes, TheShippedLayoutsAreWhatTheGeneratorMakesNow) {
    const std::string fresh = content::generated::BakeObstacleShapes();
    const auto shapes = content::generated::ReadBakedShapes(fresh);
    ASSERT_TRUE(shapes) << shapes.Error();
    ASSERT_EQ(shapes.Value().size(), 3u);
    for (const BakedShape& s : shapes.Value())
        EXPECT_GT(s.cubes.size(), 20u) << s.name;

    const std::filesystem::path shipped = content::DefaultAssetsDir() / content::generated::ShapesFile;
    if (ReadText(shipped) != fresh) {
        const std::filesystem::path made = std::filesystem::path(testing::TempDir()) / "shapes.txt";
        std::ofstream(made, std::ios::binary) << fresh;
        ADD_FAILURE() << shipped << " is stale: copy " << made << " over it";
    }
}

TEST_F(ObstacleShapes, AStartTakesTheLayoutsFromTheFile) {
    // The shipped file with every cube of every shape moved up by one: a shape built from the
    // file shows the move, one laid out again would not.
    const auto shipped = content::generated::ReadBakedShapes(
        ReadText(content::DefaultAssetsDir() / content::generated::ShapesFile));
    ASSERT_TRUE(shipped) << shipped.Error();
    std::vector<BakedShape> moved = shipped.Value();
    for (BakedShape& s : moved)
        for (Vector3& c : s.cubes)
            c.y += 1;
    const std::string text = content::generated::WriteBakedShapes(moved);
    RegisterWith(&text);
    EXPECT_EQ(log.Entries().size(), 0u);
    ASSERT_EQ(moved.size(), 3u);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        SCOPED_TRACE(kPaths[i]);
        const std::vector<Vector3> cubes = RegisteredCubes(kPaths[i]);
        ASSERT_EQ(cubes.size(), moved[i].cubes.size());
        for (std::size_t c = 0; c < cubes.size(); ++c)
            EXPECT_EQ(cubes[c], moved[i].cubes[c]) << "cube " << c;
    }
}

TEST_F(ObstacleShapes, AMissingBrokenOrStaleFileIsLoggedAndTheShapesComeOutTheSame) {
    const std::string fresh = content::generated::BakeObstacleShapes();
    const auto baked = content::generated::ReadBakedShapes(fresh);
    ASSERT_TRUE(baked) << baked.Error();
    std::vector<std::vector<Vector3>> expected;
    for (const BakedShape& s : baked.Value())
        expected.push_back(s.cubes);
    ASSERT_EQ(expected.size(), 3u);

    std::string stale = fresh; // the torus's fingerprint changed: its mesh is not the one baked
    const std::size_t torus = stale.find("shape Torus ") + 12;
    stale[torus] = stale[torus] == '0' ? '1' : '0';
    const std::size_t lastLines = fresh.rfind('\n', fresh.rfind('\n', fresh.size() - 2) - 1);
    const std::string truncated = fresh.substr(0, lastLines + 1); // two cubes short
    const std::string garbage = "shape Sphere 12 x\n";
    const std::string badCube =
        fresh.substr(0, fresh.find('\n', fresh.find("shape Sphere")) + 1) + "1 2 nan\n";
    struct Case {
        const char* what;
        const std::string* text;
        LogLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, LogLevel::Warning, "laid out at run time"},
        {"stale", &stale, LogLevel::Warning, "obstacle shape Torus: no layout of its mesh"},
        {"truncated", &truncated, LogLevel::Error, "the file ends 2 cubes short of shape LetterS"},
        {"garbage", &garbage, LogLevel::Error,
         "line 1: expected \"shape <name> <fingerprint> <cube count>\""},
        {"bad cube", &badCube, LogLevel::Error, "expected a cube's x y z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterWith(c.text);
        EXPECT_EQ(log.Count(c.logged, c.level), 1u);
        if (c.level == LogLevel::Error) {
            EXPECT_TRUE(log.Contains("obstacles/shapes.txt")) << "names the file";
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(kPaths[i]);
            const std::vector<Vector3> cubes = RegisteredCubes(kPaths[i]);
            ASSERT_EQ(cubes.size(), expected[i].size());
            for (std::size_t k = 0; k < cubes.size(); ++k)
                EXPECT_EQ(cubes[k], expected[i][k]) << "cube " << k;
        }
    }
}

} // namespace
