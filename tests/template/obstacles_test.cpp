// Obstacles: sets spawned from the element pools over one or two frames, the factory's
// refusal of unknown types, pooled and child obstacles through reset, distance clean-up and
// the swallow, spinning sets, and the generator laying a level out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/PlayerPrefs.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/NonPoolableObstacle.h"
#include "template/obstacles/ObstacleFactory.h"
#include "template/obstacles/ObstacleGenerator.h"
#include "template/obstacles/ObstaclesHolder.h"
#include "template/obstacles/RotatableHolder.h"
#include "tests/template/HoleTestKit.h"

using engine::GameObject;
using engine::Vector3;
using Gulfway::GameLayers;
using Gulfway::ObstacleType;

namespace {

// A global, because the handler is a plain function subscribed from inside a template. It outlives
// each test, so the fixture and the size cases set it back to zero.
int gFinished = 0;
void CountFinished() {
    ++gFinished;
}

/// A set describing `n` obstacles of `type` in a row along x, one unit apart.
engine::TemplateRef DataSet(std::string name, std::vector<ObstacleType> types, Vector3 step = {1, 0, 0}) {
    // The builder runs at each Instantiate, after this function has returned, so it holds its own
    // copies of the types and the step.
    return std::make_shared<engine::Template>(std::move(name), [types, step](GameObject& root) {
        auto& holder = root.AddComponent<Gulfway::ObstaclesHolder>();
        holder.obstacleTypes = types;
        for (std::size_t i = 0; i < types.size(); ++i) {
            // Entries are offsets from the set's position: with the default step the first is at
            // zero, the second at x = 1. The three lists are read by the same index and must stay
            // equally long.
            holder.positions.push_back(step * static_cast<float>(i));
            holder.rotations.push_back({0, 45, 0});
        }
        // Subscribed while the root is being built, before the set's first frame, so that even an
        // empty set's finish is counted.
        holder.onObstaclesSpawnFinished += CountFinished;
    });
}

engine::TemplateRef Cubes(std::size_t n) {
    return DataSet("Cubes", std::vector<ObstacleType>(n, ObstacleType::Cube));
}

/// A set of `n` ordinary child obstacles (dynamic boxes) one unit apart along z.
engine::TemplateRef ChildSet(std::size_t n, bool spinning = false) {
    // Unlike DataSet, this has no list of types and takes nothing from a pool: the crates are real
    // children of the root and exist as soon as it is instantiated.
    return std::make_shared<engine::Template>("Crates", [n, spinning](GameObject& root) {
        if (spinning) root.AddComponent<Gulfway::RotatableHolder>().rotationSpeed = 90;
        for (std::size_t i = 0; i < n; ++i) {
            GameObject& child = GameObject::Create("Crate", root.GetTransform());
            child.GetTransform().SetLocalPosition({0, 0.5f, static_cast<float>(i)});
            holetest::AddBody(child);
            child.AddComponent<Gulfway::NonPoolableObstacle>();
        }
    });
}

/// Root objects named `name` (destroyed ones are gone once their frame has ended).
std::vector<GameObject*> RootsNamed(std::string_view name) {
    // Several sets can share one name, as the generator's do, so every match is collected where a
    // lookup by name would give a single object.
    std::vector<GameObject*> out;
    for (GameObject* go : engine::Runtime::Current().Roots())
        if (go->Name() == name) out.push_back(go);
    return out;
}

} // namespace

class Obstacles : public holetest::HoleTest {
protected:
    void SetUp() override {
        gFinished = 0;
        BuildTrack(Settings(0, 10, 20, 15));
    }
};

TEST_F(Obstacles, ASetSpawnsThirtyInItsFirstFrameAndTheRestInTheNext) {
    // The last field is how often the finish was raised after one frame. 30 entries fit into the
    // first frame and finish there; 31 leave one over, so the finish moves to the second.
    struct Case {
        std::size_t entries, firstFrame;
        int finishedFirst;
    };
    for (const Case c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{30, 30, 1}, Case{31, 30, 0}, Case{100, 30, 0}}) {
        SCOPED_TRACE(c.entries);
        gFinished = 0;
        GameObject& set = Cubes(c.entries)->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 0u) << "nothing before the set's first frame";
        Frames(1);
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), c.firstFrame);
        EXPECT_EQ(gFinished, c.finishedFirst);
        // The second frame takes everything left, without a limit of 30: the case of 100 spawns 30
        // and then 70.
        Frames(1);
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), c.entries);
        EXPECT_EQ(gFinished, 1) << "raised exactly once";
        // Two idle frames would expose a set that goes on spawning or raises its finish again.
        Frames(2);
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), c.entries);
        (void)set;
        // Each case begins by expecting no active cubes, so the cubes of this one have to be back
        // in the pool first.
        Reset(); // takes the obstacles back and destroys the set
        Frames(1);
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 0u);
        EXPECT_EQ(GameObject::Find("Cubes(Clone)"), nullptr);
    }
}

TEST_F(Obstacles, AnObstacleStandsAtTheHolderPositionPlusItsOffsetWithItsOwnRotation) {
    // The offset of 2 along z tells the possibilities apart. With the root's quarter turn applied
    // the second obstacle would move along x, and with the scale it would stand at z = 44; only
    // the plain sum gives 42.
    GameObject& set = DataSet("Pair", {ObstacleType::Coin, ObstacleType::Black}, {0, 0, 2})
                          ->Instantiate(Vector3(1, 0, 40), engine::Quaternion::Euler({0, 90, 0}));
    // Set after Instantiate but before the first frame, so the spawn runs with this scale already
    // on the root.
    set.GetTransform().SetLocalScale({2, 2, 2}); // neither the rotation nor the scale applies
    Frames(1);
    auto coins = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCoin>();
    auto blacks = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>();
    ASSERT_EQ(coins.size(), 1u);
    ASSERT_EQ(blacks.size(), 1u);
    EXPECT_NEAR(coins[0]->GetPosition().x, 1, 1e-4);
    EXPECT_NEAR(coins[0]->GetPosition().z, 40, 1e-4);
    EXPECT_NEAR(blacks[0]->GetPosition().z, 42, 1e-4);
    // The entry's own 45 degrees, not 135 as it would be with the root's 90 added.
    EXPECT_NEAR(blacks[0]->GetLocalEulerRotation().y, 45, 1e-3);
    EXPECT_EQ(blacks[0]->GetScale(), Vector3::One());
}

TEST_F(Obstacles, AnUnknownTypeEndsOnlyThatSetsSpawnAndNamesTheSet) {
    // Called directly, the factory throws. Inside a set's spawn the same failure ends up as a log
    // entry, which the rest of the test checks.
    EXPECT_THROW((void)Gulfway::ObstacleFactory::GetObstacle(static_cast<ObstacleType>(7)),
                 Gulfway::NotSupportedError);
    // The bad type is at index 2, so two cubes come out before it and the cube behind it is not
    // reached. With the three of the other set that makes five.
    DataSet("Broken",
            {ObstacleType::Cube, ObstacleType::Cube, static_cast<ObstacleType>(7), ObstacleType::Cube})
        ->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
    Cubes(3)->Instantiate(Vector3(0, 0, 60), engine::Quaternion::Identity());
    Frames(2);
    EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 5u) << "two of the broken set, all three of the other";
    EXPECT_EQ(gFinished, 1) << "only the sound set finishes";
    EXPECT_EQ(log.Count("obstacle set \"Broken(Clone)\" stopped spawning at entry 2"), 1u);
    // Two frames have run and there is still one error, so the broken set does not try again in
    // its second frame.
    EXPECT_EQ(log.Count("Broken(Clone)", engine::LogLevel::Error), 1u);
}

TEST_F(Obstacles, ARetrievalResetsBodyScaleAndTheCubeLayer) {
    Cubes(1)->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
    DataSet("Dark", {ObstacleType::Black})->Instantiate(Vector3(0, 0, 50), engine::Quaternion::Identity());
    Frames(1);
    auto* cube = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().at(0);
    auto* black = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>().at(0);
    EXPECT_EQ(cube->GetGameObject().Layer(), GameLayers::Cube);
    EXPECT_EQ(black->GetGameObject().Layer(), 3) << "other names keep their template's layer";
    EXPECT_TRUE(cube->rb->IsKinematic());
    EXPECT_FALSE(cube->GetGameObject().GetComponent<engine::Collider>()->IsTrigger());

    // Spoil them as a swallow does, hand them back, and get them again: everything is put
    // right, and both can be swallowed again.
    cube->GetGameObject().SetLayer(GameLayers::ObstacleInHole);
    cube->SetScale(3.0f);
    cube->rb->SetIsKinematic(false);
    black->GetGameObject().SetLayer(GameLayers::ObstacleInHole);
    // Hands both instances back. The pools keep them, which is why the pointers taken above may
    // still be compared and used below.
    Reset();
    Cubes(1)->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
    DataSet("Dark", {ObstacleType::Black})->Instantiate(Vector3(0, 0, 50), engine::Quaternion::Identity());
    Frames(1);
    auto* again = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().at(0);
    // The identity matters: a newly made cube would have the right layer, scale and body anyway
    // and prove nothing about the clean-up.
    EXPECT_EQ(again, cube) << "the idle instance is reused";
    EXPECT_EQ(again->GetGameObject().Layer(), GameLayers::Cube);
    EXPECT_EQ(again->GetScale(), Vector3::One());
    EXPECT_TRUE(again->rb->IsKinematic());
    auto* blackAgain = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleBlack>().at(0);
    EXPECT_EQ(blackAgain, black);
    EXPECT_EQ(blackAgain->GetGameObject().Layer(), 3) << "back on its template's layer, out of the hole";
}

TEST_F(Obstacles, TheSwallowDropsToTheMirrorImageUnderTheLayerChanger) {
    GameObject& changer = GameObject::Create("LayerChanger");
    changer.GetTransform().SetPosition({2, 0, 40});
    auto& mouth = changer.AddComponent<engine::BoxCollider>(Vector3::One());
    // Seen from the changer at (2, 0, 40) this is (1, 0, -2). The drop ends at (-1, -5, 2): x and
    // z change sign and y goes five units down.
    Cubes(1)->Instantiate(Vector3(3, 0, 38), engine::Quaternion::Identity()); // local (1, 0, -2)
    Frames(1);
    auto* cube = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().at(0);
    // Called by hand, so the drop can be checked without a physics contact. The parent, the layer
    // and the kinematic body are expected at once, before any frame runs.
    cube->OnHitHoleLayerChanger(mouth);
    EXPECT_EQ(&cube->GetTransform().Parent()->GetGameObject(), &changer);
    EXPECT_EQ(cube->GetGameObject().Layer(), GameLayers::ObstacleInHole);
    EXPECT_TRUE(cube->rb->IsKinematic());
    EXPECT_NEAR(cube->GetLocalPosition().x, 1, 1e-4) << "world pose kept";
    // A third of a second, enough for the drop to have come to rest at its end point.
    Frames(20);
    const Vector3 at = cube->GetLocalPosition();
    EXPECT_NEAR(at.x, -1, 1e-4);
    EXPECT_NEAR(at.y, -5, 1e-4);
    EXPECT_NEAR(at.z, 2, 1e-4);
    // Not the named pool's: it waits there until the reset takes it back, silently.
    EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 1u);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
    Reset();
    EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 0u);
    // The cube must have left the changer, or a pooled instance would stay tied to an object it
    // does not belong to.
    EXPECT_NE(cube->GetTransform().Parent(), &changer.GetTransform());
}

TEST_F(Obstacles, ChildObstaclesAreLooseGoBehindThePlayerAndAtEveryReset) {
    ChildSet(2)->Instantiate(Vector3(0, 0, 30), engine::Quaternion::Identity());
    std::vector<GameObject*> crates;
    for (std::size_t i = 0; i < 2; ++i)
        crates.push_back(&GameObject::Find("Crates(Clone)")->GetTransform().GetChild(i).GetGameObject());
    EXPECT_EQ(crates[0]->Layer(), GameLayers::ObstacleOutHole);
    EXPECT_FALSE(crates[0]->GetComponent<engine::Rigidbody>()->IsKinematic());
    // Refs turn false once their object is destroyed. The raw pointers in the vector would dangle
    // by then, so the checks below go through these.
    engine::Ref<GameObject> first(*crates[0]), second(*crates[1]);

    // The crates stand at z 30 and 31. At 50 the first is exactly 20 behind and stays; at 50.01 it
    // is 20.01 behind and goes, while the second is only 19.01 behind.
    SetPlayerZ(50); // exactly 20 past: stays
    Frames(1);
    EXPECT_TRUE(first);
    SetPlayerZ(50.01f);
    Frames(1);
    EXPECT_FALSE(first) << "more than 20 behind";
    EXPECT_TRUE(second) << "each child measures its own distance";
    // With the player back at the start, distance can no longer remove the second crate, so its
    // end is the reset's doing.
    SetPlayerZ(0);
    Reset();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_NE(GameObject::Find("Crates(Clone)"), nullptr) << "a set without a holder keeps its root";
}

TEST_F(Obstacles, ASwallowedChildIsDestroyedAfterTheDrop) {
    ChildSet(1)->Instantiate(Vector3(0, 0, 30), engine::Quaternion::Identity());
    GameObject& crate = GameObject::Find("Crates(Clone)")->GetTransform().GetChild(0).GetGameObject();
    engine::Ref<GameObject> ref(crate);
    GameObject& changer = GameObject::Create("LayerChanger");
    // The crate belongs to no pool, so the end of its drop destroys it. It is still there after 6
    // frames, 0.1 s, and gone after 16, about 0.27 s.
    crate.GetComponent<Gulfway::NonPoolableObstacle>()->OnHitHoleLayerChanger(
        changer.AddComponent<engine::BoxCollider>(Vector3::One()));
    EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_EQ(crate.Layer(), GameLayers::ObstacleInHole);
    Frames(6);
    EXPECT_TRUE(ref) << "still dropping";
    Frames(10);
    EXPECT_FALSE(ref);
    Reset(); // already unsubscribed: nothing to run on a dead object
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u);
}

class Spinning : public holetest::HoleTest {
protected:
    void SetUp() override { BuildTrack(Settings(0, 10, 20, 15)); }

    // The holder type decides the axis of the turn. The cubes stand two units out from the root
    // and one above the other.
    template <class Holder>
    GameObject& SpinningDataSet(std::size_t n) {
        auto set = std::make_shared<engine::Template>("Wheel", [n](GameObject& root) {
            auto& holder = root.AddComponent<Gulfway::ObstaclesHolder>();
            holder.obstacleTypes.assign(n, ObstacleType::Cube);
            for (std::size_t i = 0; i < n; ++i) {
                holder.positions.push_back({2, static_cast<float>(i), 0});
                holder.rotations.push_back({});
            }
            root.AddComponent<Holder>().rotationSpeed = 90;
        });
        return set->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
    }
};

TEST_F(Spinning, SpawnedObstaclesJoinTheSpinningSetAndItTurnsOnceAllAreIn) {
    // 35 is more than one frame's 30, so there is a moment when the set is only partly filled and
    // must not turn yet.
    GameObject& wheel = SpinningDataSet<Gulfway::RotatableHolder>(35);
    auto* spin = wheel.GetComponent<Gulfway::RotatableHolder>();
    Frames(1);
    EXPECT_FALSE(spin->isReady);
    EXPECT_EQ(wheel.GetTransform().ChildCount(), 30u);
    Frames(1);
    EXPECT_TRUE(spin->isReady);
    EXPECT_EQ(wheel.GetTransform().ChildCount(), 35u);
    // Taken after the second frame, because the wheel may already have turned a little by then.
    // Only the difference from here on is compared.
    const float before = wheel.GetTransform().LocalEulerAngles().y;
    Frames(30); // half a second at 90 degrees per second
    // Adding 360 before the remainder keeps the difference positive if the angle wraps past 360
    // during the half second.
    EXPECT_NEAR(std::fmod(wheel.GetTransform().LocalEulerAngles().y - before + 360, 360), 45, 0.5);
    // All 35 are checked, so the five that joined in the second frame count as much as the first
    // thirty. A dynamic body would be moved by physics instead of being carried by its parent.
    for (std::size_t i = 0; i < 35; ++i)
        EXPECT_TRUE(wheel.GetTransform()
                        .GetChild(i)
                        .GetGameObject()
                        .GetComponent<engine::Rigidbody>()
                        ->IsKinematic());
    Reset();
    Frames(1);
    EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 0u);
}

TEST_F(Spinning, TheHorizontalSetTurnsAboutItsForwardAxisAndAnEmptySetAtOnce) {
    // Without entries there is nothing to wait for, so the set is ready after its first frame.
    GameObject& wheel = SpinningDataSet<Gulfway::RotatableHolderHorizontal>(0);
    Frames(1);
    EXPECT_TRUE(wheel.GetComponent<Gulfway::RotatableHolderHorizontal>()->isReady);
    Frames(30);
    const Vector3 e = wheel.GetTransform().LocalEulerAngles();
    // No starting angle is subtracted here, so the tolerance is one frame's turn: 90 degrees a
    // second over 60 frames is 1.5. The y check below shows that this set does not turn about the
    // upright axis.
    EXPECT_NEAR(std::fmod(e.z + 360, 360), 45, 1.5);
    EXPECT_NEAR(std::fmod(e.y + 360, 360), 0, 1e-3);
}

TEST_F(Spinning, ASwallowedObstacleLeavesTheSpinningSet) {
    GameObject& wheel = SpinningDataSet<Gulfway::RotatableHolder>(2);
    Frames(2);
    auto* cube = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCube>().at(0);
    GameObject& changer = GameObject::Create("LayerChanger");
    cube->OnHitHoleLayerChanger(changer.AddComponent<engine::BoxCollider>(Vector3::One()));
    EXPECT_EQ(&cube->GetTransform().Parent()->GetGameObject(), &changer);
    // No frame has run since the swallow, so the cube changes parent immediately and the wheel
    // cannot swing it round during its drop.
    EXPECT_EQ(wheel.GetTransform().ChildCount(), 1u);
}

TEST_F(Spinning, ASetOfChildrenHoldsThemStillWhileItTurns) {
    // The same crates are dynamic in a set without a RotatableHolder, so their being kinematic
    // here comes from the spinning.
    GameObject& set = ChildSet(2, true)->Instantiate(Vector3(0, 0, 40), engine::Quaternion::Identity());
    Frames(2);
    EXPECT_TRUE(set.GetComponent<Gulfway::RotatableHolder>()->isReady);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(
            set.GetTransform().GetChild(i).GetGameObject().GetComponent<engine::Rigidbody>()->IsKinematic());
}

class Generator : public holetest::HoleTest {};

TEST_F(Generator, LaysEveryTemplateOfTheLevelAtItsSpacingAtTheReset) {
    // The first level has three templates, two of them cube sets with 2 + 1 cubes, and the second
    // has a single crate. The test builds this track itself because it needs levels of its own.
    BuildTrack(Settings(0, 10, 20, 15, {{"", {Cubes(2), ChildSet(1), Cubes(1)}}, {"", {ChildSet(1)}}}));
    auto* generator = holetest::Built("Generator", [](GameObject& go) {
                          go.AddComponent<Gulfway::ObstacleGenerator>();
                      }).GetComponent<Gulfway::ObstacleGenerator>();
    // Repeating the run shows that a reset starts the layout over: sets left from the run before
    // would raise the cube count above 3 and add positions to the list.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Reset();
        EXPECT_EQ(generator->generationIndex, 3);
        // The next free position, 20 + 45 = 65, is one spacing past the last set at 50. Nothing
        // more is due, and no frame was needed to get here.
        EXPECT_EQ(generator->generationPosition, 20 + 3 * 15);
        EXPECT_FALSE(generator->IsNeedGeneration());
        Frames(2); // the last run's sets are gone at the end of the reset's frame
        EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 3u);
        std::vector<float> zs;
        for (const char* name : {"Cubes(Clone)", "Crates(Clone)"})
            for (GameObject* go : RootsNamed(name))
                zs.push_back(go->GetTransform().Position().z);
        // The roots are gathered name by name, giving 20 and 50 before 35, so they are sorted
        // before the comparison.
        std::sort(zs.begin(), zs.end());
        EXPECT_EQ(zs, (std::vector<float>{20, 35, 50}));
    }
    // A second level, then the first again (the stored level wraps).
    engine::PlayerPrefs::SetInt("level", 1);
    // The new level is picked up by this reset. It has no cubes and one crate set; since the first
    // level also had one, a root left behind would make the count 2.
    Reset();
    Frames(2);
    EXPECT_EQ(Active<Gulfway::ObstacleCube>(), 0u);
    EXPECT_EQ(RootsNamed("Crates(Clone)").size(), 1u) << "the last level's roots are gone too";
}
