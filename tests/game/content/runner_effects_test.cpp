// The runner's effects and decor as a player meets them: coins that turn (again after a
// reset), labels facing the camera, a wall shot to pieces and the tower on a loss bursting
// into fragments that touch nothing and go away, a reset while they fly, the start decor
// with no collider, and what the camera shows of all that.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/generated/BlackField.h"
#include "content/generated/ObstacleShapes.h"
#include "content/runner/RunnerEffects.h"
#include "content/runner/RunnerLayers.h"
#include "game/common/Names.h"
#include "game/flow/Player.h"
#include "game/level/BlackGenerator.h"
#include "game/stack/FaceCamera.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Camera.h"
#include "platform/storage/PngDecoder.h"
#include "platform/ui/Text.h"
#include "tests/game/level/RunnerTestKit.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;
using namespace runnertest;
using content::runner::FragmentBursts;

namespace {

// Coins in the first lane, a wall in the third, all well ahead of the runner.
const std::vector<std::string> kRows = {"....o.o.o.o.........", "....................",
                                        ".....w..............", "...................."};

class RunnerEffects : public gametest::GameFixture {
protected:
    void SetUp() override {
        LoadRunner({gametest::LevelFromRows(kRows)});
        Frames(3);
    }
    static FragmentBursts& Bursts() {
        return *Named(content::runner::BurstsName).GetComponent<FragmentBursts>();
    }
    static GameObject& Wall() { return *Lent("WallStackHolders").at(0); }
    static Transform& SpinOf(GameObject& coin) { return *coin.GetTransform().Find("Spin"); }
    static void SetHitPoints(GameObject& wall, const char* text) {
        wall.GetTransform().GetChild(0).GetGameObject().GetComponentInChildren<TextBase>(true)->SetText(text);
    }
    /// Degrees each lent coin turned over `seconds`.
    std::vector<float> CoinTurns(float seconds) {
        const auto coins = Lent("CoinsHolder");
        std::vector<Quaternion> before;
        before.reserve(coins.size());
        for (GameObject* c : coins)
            before.push_back(SpinOf(*c).Rotation());
        driver.RunSeconds(seconds);
        std::vector<float> turns;
        turns.reserve(coins.size());
        for (std::size_t i = 0; i < coins.size(); ++i)
            turns.push_back(Quaternion::Angle(before[i], SpinOf(*coins[i]).Rotation()));
        return turns;
    }
};

TEST_F(RunnerEffects, TheStartArchSinksAsARunStartsAndStandsAgainAfterAResetMidSink) {
    const Transform& arch = Named(content::runner::StartArchName).GetTransform();
    const auto y = [&] { return arch.LocalPosition().y; };
    EXPECT_EQ(y(), 0);
    for (const bool midSink : {false, true}) {
        SCOPED_TRACE(midSink ? "lost mid-sink" : "sunk");
        Tap();
        Frames(midSink ? 10 : 40);
        if (midSink) {
            EXPECT_LT(y(), 0);
            EXPECT_GT(y(), -content::runner::StartArch::SinkDepth);
        } else {
            EXPECT_FLOAT_EQ(y(), -content::runner::StartArch::SinkDepth)
                << "out of sight well before the runner is under it";
        }
        Player::GetInstance()->GameOver();
        driver.RunSeconds(1.0f);
        Tap(); // the reset
        Frames(3);
        EXPECT_EQ(y(), 0) << "standing for the next start";
        Frames(40);
        EXPECT_EQ(y(), 0) << "and no sinking left running";
    }
}

TEST_F(RunnerEffects, CoinsTurnAndTurnAgainWhenTheirPoolLendsThemForTheNextRun) {
    ASSERT_EQ(LentCount("CoinsHolder"), 4u);
    for (float turn : CoinTurns(1.25f))
        EXPECT_NEAR(turn, 45, 1); // half a turn in 5 s
    Tap();
    Frames(2);
    Player::GetInstance()->GameOver();
    driver.RunSeconds(1.0f);
    Tap(); // the reset hands the same four coins out again
    Frames(3);
    ASSERT_EQ(LentCount("CoinsHolder"), 4u);
    EXPECT_EQ(services->pools.LiveCount(pools::Coins), 4u);
    for (float turn : CoinTurns(1.25f))
        EXPECT_NEAR(turn, 45, 1);
}

TEST_F(RunnerEffects, HitPointsAndFloatingLabelsFaceTheCamera) {
    Tap();
    Frames(2);
    const Quaternion camera = Camera::Main()->GetTransform().Rotation();
    Transform& hitPoints = Wall().GetTransform().GetChild(0);
    ASSERT_NE(hitPoints.GetGameObject().GetComponent<FaceCamera>(), nullptr);
    EXPECT_LT(Quaternion::Angle(hitPoints.Rotation(), camera), 0.1f);
    GameObject& plusOne = ObjectPool::Get(pools::FloatingPlusOneHolder, Vector3::Zero());
    Frames(2);
    EXPECT_LT(Quaternion::Angle(plusOne.GetTransform().GetChild(0).Rotation(),
                                Camera::Main()->GetTransform().Rotation()),
              0.1f);
}

TEST_F(RunnerEffects, AWallShotToPiecesBurstsIntoFragmentsThatMeetNothingAndGoAway) {
    Tap();
    Frames(2);
    const std::size_t objects = runtime.ObjectCount();
    // Taken back with hit points left (the recycler does that): no burst.
    GameObject& wall = Wall();
    ObjectPool::Return(wall);
    EXPECT_EQ(Bursts().LiveFragments(), 0u);
    ObjectPool::Get(pools::WallStackHolders, {3, 0, 20});
    SetHitPoints(Wall(), "0");
    const Vector3 at = Wall().GetTransform().Position();
    ObjectPool::Return(Wall()); // as the projectile does when the hit points run out
    ASSERT_EQ(Bursts().LiveFragments(), 125u);
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(content::runner::layers::Decor, layer)) << layer;
    GameObject* piece = runtime.Find("Cube");
    ASSERT_NE(piece, nullptr);
    std::vector<Ref<Collider>> near;
    Physics::OverlapSphere(at, 2.0f, near);
    std::size_t fragments = 0;
    for (const auto& c : near)
        if (c && c->GetGameObject().Layer() == content::runner::layers::Decor) ++fragments;
    EXPECT_EQ(fragments, 125u) << "the block of fragments stands where the wall stood";
    driver.RunSeconds(0.3f);
    EXPECT_EQ(Bursts().LiveFragments(), 125u);
    driver.RunSeconds(content::runner::FragmentLifetime);
    EXPECT_EQ(Bursts().LiveFragments(), 0u);
    EXPECT_EQ(runtime.ObjectCount(), objects);
    EXPECT_TRUE(GameManager::IsRunning()) << "the run goes on as if nothing happened";
}

// A loss bursts the tower; a tap one frame later resets while the fragments fly, and the
// scene is then the same as at a fresh start.
TEST_F(RunnerEffects, ALossBurstsTheTowerAndAResetWhileFragmentsFlyLeavesAFreshStart) {
    const std::size_t fresh = runtime.ObjectCount();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Tap();
        Frames(5);
        Player::GetInstance()->GameOver();
        Frames(1);
        ASSERT_EQ(Bursts().LiveFragments(), 125u);
        Tap();
        Frames(1);
        EXPECT_EQ(Bursts().LiveFragments(), 0u);
        Frames(3);
        EXPECT_FALSE(GameManager::isGameStarted);
        EXPECT_EQ(runtime.ObjectCount(), fresh);
    }
}

TEST_F(RunnerEffects, TheStartDecorHasNoColliderAndShowsTheGeneratedFieldsAndShape) {
    Transform& decor = Named(content::runner::StartDecorName).GetTransform();
    EXPECT_TRUE(decor.GetGameObject().GetComponentsInChildren<Collider>(true).empty());
    auto image = PngDecoder::LoadData(BlackGenerator::SourcePath());
    ASSERT_TRUE(image) << image.Error();
    std::size_t opaque = 0;
    for (const Color32& c : image.Value()->GetPixels32())
        opaque += c.a != 0;
    ASSERT_GT(opaque, 0u);
    int fields = 0;
    for (std::size_t i = 0; i < decor.ChildCount(); ++i) {
        const Transform& child = decor.GetChild(i);
        if (child.GetGameObject().Name() == content::generated::BlackFieldName) {
            ++fields;
            EXPECT_EQ(child.ChildCount(), opaque);
        }
    }
    EXPECT_EQ(fields, 2);
    // The spinning ring of cubes once stood on the grass of every level, a stray that read as noise.
    EXPECT_EQ(decor.Find(Resources::LoadTemplate(content::generated::TorusPath)->Name()), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// Every shape CubeGenerator made at load is a set of distinct cubes: none overlaps another.
TEST_F(RunnerEffects, GeneratedShapesAreRegisteredByPathWithNoTwoCubesTouching) {
    for (const char* path :
         {content::generated::SpherePath, content::generated::TorusPath, content::generated::LetterPath}) {
        SCOPED_TRACE(path);
        TemplateRef shape = Resources::TryLoad<Template>(path);
        ASSERT_TRUE(shape);
        GameObject& copy = shape->Instantiate({0, 500, 0}, Quaternion::Identity());
        const Transform& t = copy.GetTransform();
        ASSERT_GT(t.ChildCount(), 20u);
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            for (std::size_t j = i + 1; j < t.ChildCount(); ++j) {
                const Vector3 d = t.GetChild(i).Position() - t.GetChild(j).Position();
                EXPECT_GT(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}),
                          content::generated::CubeEdge)
                    << i << " and " << j;
            }
        DestroyImmediate(copy);
    }
}

constexpr int kWidth = 540, kHeight = 960;

class RunnerEffectsPicture : public RunnerEffects {
protected:
    RunnerEffectsPicture() {
        Screen::SetSize(kWidth, kHeight);
        EXPECT_TRUE(offscreen.Open());
    }
    ~RunnerEffectsPicture() override { enginetest::KeepGlDriverLoaded(); }

    std::shared_ptr<Texture> Shot(const char* name) {
        auto image = offscreen.Render(services->render);
        if (!image) {
            ADD_FAILURE() << "no offscreen context";
            return std::make_shared<Texture>(kWidth, kHeight);
        }
        EXPECT_TRUE(Screenshot::WritePng(
            *image, (std::filesystem::path(testing::TempDir()) / (std::string("effects_") + name + ".png"))
                        .string()));
        return image;
    }
    /// Pixels within `radius` of where the camera sees `world` that pass `test`.
    static int Count(const Texture& image, Vector3 world, int radius,
                     const std::function<bool(Color32)>& test) {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = static_cast<int>(s.y) - radius; y <= static_cast<int>(s.y) + radius; ++y)
            for (int x = static_cast<int>(s.x) - radius; x <= static_cast<int>(s.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && test(image.GetPixel(x, y))) ++n;
        return n;
    }
    static bool Gold(Color32 c) { return c.r > 170 && c.g > 110 && c.b < 90; }
    static bool Dark(Color32 c) { return c.r < 60 && c.g < 60 && c.b < 70; }

    OffscreenRenderer offscreen{kWidth, kHeight};
};

TEST_F(RunnerEffectsPicture, TurningCoinsTheChevronFieldsAndABurstOnScreen) {
    // The fields lie beside the road at the start: dark blocks left and right.
    auto start = Shot("start");
    const Transform& decor = Named(content::runner::StartDecorName).GetTransform();
    int dark = 0;
    for (std::size_t i = 0; i < decor.ChildCount(); ++i)
        if (const Transform& f = decor.GetChild(i);
            f.GetGameObject().Name() == content::generated::BlackFieldName)
            for (std::size_t b = 0; b < f.ChildCount(); b += 9)
                dark += Count(*start, f.GetChild(b).Position(), 2, Dark) > 0;
    EXPECT_GT(dark, 20) << "blocks of the chevron fields on screen";

    // A coin facing the camera, then edge on a quarter of a turn (2.5 s) later.
    GameObject& coin = *Lent("CoinsHolder").at(0);
    const Vector3 coinCentre = coin.GetTransform().Position() + Vector3(0, 0.3f, 0);
    const int facing = Count(*start, coinCentre, 12, Gold);
    driver.RunSeconds(2.5f);
    const int edgeOn = Count(*Shot("coin_edge_on"), coinCentre, 12, Gold);
    EXPECT_GT(facing, 20);
    EXPECT_LT(edgeOn * 2, facing) << "facing " << facing << ", edge on " << edgeOn;

    // A wall shot to pieces: wall-coloured fragments where it stood, gone once they are done.
    Tap();
    Frames(2);
    GameObject& wall = Wall();
    const Vector3 at = wall.GetTransform().Position();
    const Color tint = wall.GetComponent<Renderer>()->SharedMaterial()->GetColor();
    const auto like = [tint](Color32 c) {
        return std::abs(c.r - tint.r * 255) < 90 && std::abs(c.g - tint.g * 255) < 90 &&
               std::abs(c.b - tint.b * 255) < 90;
    };
    SetHitPoints(wall, "0");
    ObjectPool::Return(wall);
    Frames(15);
    const int burst = Count(*Shot("burst"), at, 60, like);
    driver.RunSeconds(content::runner::FragmentLifetime + 0.2f);
    const int after = Count(*Shot("after_burst"), at, 60, like);
    EXPECT_GT(burst, 150) << "fragments on screen";
    EXPECT_LT(after * 4, burst) << "burst " << burst << ", after " << after;
}

} // namespace
