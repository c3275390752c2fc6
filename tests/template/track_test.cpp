// Track generation: the road window ahead of the player, recycling by distance, and the
// finish at the level's length with the level index wrapped.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "template/track/FinishGenerator.h"
#include "template/track/RoadGenerator.h"
#include "tests/template/HoleTestKit.h"

namespace {

// Sorted, so the tests do not depend on the order in which the pool lists its pieces. They compare
// floats exactly, which works because the pieces start at whole numbers.
std::vector<float> RoadZs() {
    std::vector<float> zs;
    for (Gulfway::Road* road : Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::Road>())
        zs.push_back(road->GetPositionZ());
    std::sort(zs.begin(), zs.end());
    return zs;
}

} // namespace

class Track : public holetest::HoleTest {
protected:
    void SetUp() override {
        BuildTrack(Settings(0, 10, 20, 15));
        // The generator has to exist before a test raises the reset, since the reset is what lays
        // the first pieces.
        roads = &engine::GameObject::Create("Road").AddComponent<Gulfway::RoadGenerator>();
    }
    // Not owned: the Road object keeps the component.
    Gulfway::RoadGenerator* roads = nullptr;
};

TEST_F(Track, AResetLaysTwoPiecesBeforeAnyFrameAndAThirdOnceThePlayerPassesOneLength) {
    Reset();
    EXPECT_EQ(RoadZs(), (std::vector<float>{0, 10}));
    SetPlayerZ(10); // not strictly beyond the baseline yet
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{0, 10}));
    SetPlayerZ(10.5f);
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{0, 10, 20}));
    EXPECT_FLOAT_EQ(roads->playerLastPosition, 10.5f);
    EXPECT_EQ(roads->generationPosition, 30);
}

// The two halves of a reset are raised separately, so that the player can be moved in between. The
// baseline is the player's 4 plus the road start of -10, giving -6, while the pieces themselves
// start at -10 whatever the player's position.
TEST_F(Track, TheWindowStartsRelativeToWhereThePlayerStandsAtTheReset) {
    generation->startRoadPosition = -10;
    Torvane::Events::GamePreReset.Call(); // puts the player at z 0
    SetPlayerZ(4);
    Torvane::Events::GamePostReset.Call();
    EXPECT_EQ(RoadZs(), (std::vector<float>{-10, 0}));
    EXPECT_FLOAT_EQ(roads->playerLastPosition, -6);
    SetPlayerZ(4.5f); // beyond -6 + 10
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{-10, 0, 10}));
}

TEST_F(Track, ALongJumpAddsOnePieceAndMovesTheBaselineToThePlayer) {
    Reset();
    SetPlayerZ(35);
    Frames(1);
    // The one new piece lies at 20, behind the player; the old ones are past recycling.
    EXPECT_EQ(RoadZs(), (std::vector<float>{20}));
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{20})) << "no second piece in the next frame";
    SetPlayerZ(39);
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{20})) << "not beyond 35 + 10 yet";
    SetPlayerZ(45.5f);
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{30}));
}

TEST_F(Track, APieceGoesBackWhenThePlayerIsMoreThanTwoLengthsPastItsStart) {
    Reset();
    SetPlayerZ(20);
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{0, 10, 20}));
    // No piece is added here, as the baseline moved to 20 in the frame before.
    SetPlayerZ(20.01f);
    Frames(1);
    EXPECT_EQ(RoadZs(), (std::vector<float>{10, 20}));
}

TEST_F(Track, RunningForwardKeepsThreePiecesAliveAndReusesThem) {
    Reset();
    for (int step = 1; step <= 250; ++step) {
        // Worked out from the step number instead of added up, so rounding errors do not build up
        // over the run to z 50.
        SetPlayerZ(static_cast<float>(step) * 0.2f);
        Frames(1);
        const auto zs = RoadZs();
        ASSERT_LE(zs.size(), 3u) << "at z " << static_cast<float>(step) * 0.2f;
        ASSERT_GE(zs.size(), 2u);
        // The oldest piece must start at or behind the player, or there would be no road
        // underfoot.
        ASSERT_LE(zs.front(), player->GetPositionZ());
    }
    // Pieces come back and go out again: the pool holds a handful, not one per piece laid.
    EXPECT_LE(engine::GameObject::Find("pool.Road")->GetTransform().ChildCount(), 4u);
}

// At z 30 the pieces at 10 and 20 are still out. If the reset did not return them, they would show
// up beside the new 0 and 10.
TEST_F(Track, AResetReturnsEveryPieceAndStartsAgain) {
    Reset();
    SetPlayerZ(30);
    Frames(3);
    SetPlayerZ(0);
    Reset();
    EXPECT_EQ(RoadZs(), (std::vector<float>{0, 10}));
}

class Finish : public holetest::HoleTest {
protected:
    /// Levels with the given numbers of (empty) obstacle sets, and the finish generator.
    void BuildWithLevels(const std::vector<std::size_t>& setsPerLevel) {
        std::vector<Gulfway::LevelInfo> levels;
        // The sets can be empty and shared, because only their number affects the level's length.
        auto set = std::make_shared<engine::Template>("Set", [](engine::GameObject&) {});
        for (std::size_t n : setsPerLevel)
            levels.push_back({"", std::vector<engine::TemplateRef>(n, set)});
        BuildTrack(Settings(0, 10, 20, 15, std::move(levels)));
        auto prefab = std::make_shared<engine::Template>("FinishLine", [](engine::GameObject& root) {
            // A scale other than one, so the test can tell that the copy's scale is set and not
            // inherited.
            root.GetTransform().SetLocalScale({3, 3, 3});
        });
        holetest::Built("Finishes", [&](engine::GameObject& go) {
            go.AddComponent<Gulfway::FinishGenerator>().finishPrefab = prefab;
        });
    }
    // Looked up by name without a null check, so BuildWithLevels must have run first.
    static float FinishZ() { return engine::GameObject::Find("Finish")->GetTransform().Position().z; }
};

// The copy is there before any reset. Later resets must keep the same object, which the pointer
// comparison at the end confirms.
TEST_F(Finish, IsCopiedOnceNamedFinishAtScaleOne) {
    BuildWithLevels({2});
    engine::GameObject* finish = engine::GameObject::Find("Finish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(engine::GameObject::Find("FinishLine(Clone)"), nullptr);
    auto* generator = engine::GameObject::Find("Finishes")->GetComponent<Gulfway::FinishGenerator>();
    EXPECT_EQ(generator->finishMultipliers.size(), 10u);
    Reset();
    Reset();
    EXPECT_EQ(generator->finishObject.Get(), finish) << "moved, never copied again";
}

TEST_F(Finish, StandsAtTheLengthOfTheWrappedLevel) {
    BuildWithLevels({0, 2, 5});
    struct Case {
        int stored;
        float z;
    };
    // Level length: 20 + 15 x sets; stored levels wrap over the three levels.
    for (const Case c : {Case{0, 20}, Case{1, 50}, Case{2, 95}, Case{3, 20}, Case{4, 50}, Case{8, 95}}) {
        // Stored before the reset, which is when the finish is moved. Stored level 8 wraps to 8
        // mod 3 = 2, the level with five sets: 20 + 5 x 15 = 95.
        engine::PlayerPrefs::SetInt("level", c.stored);
        Reset();
        EXPECT_FLOAT_EQ(FinishZ(), c.z) << "stored level " << c.stored;
        EXPECT_EQ(Gulfway::LevelsManager::GetLevelLength(), static_cast<int>(c.z));
    }
}
