// The hole: growth from quick catches (thresholds, drain, the effect's timings, a reset during
// it), the material feed, the layer changer and magnet in the physics world, following the
// player and spinning.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "template/hole/HoleHolder.h"
#include "template/hole/HoleIncreaser.h"
#include "template/hole/HoleLayerChanger.h"
#include "template/hole/HoleMaterialUpdater.h"
#include "template/hole/HoleRotator.h"
#include "template/hole/Magnet.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/ObstaclesHolder.h"
#include "tests/template/HoleTestKit.h"

using engine::GameObject;
using engine::Vector3;
using Torvane::Events;

namespace {

// Raises the event n times with no frame in between, so nothing drains within one call; tests put
// Frames between calls when they want progress to fall.
void Catch(int n) {
    for (int i = 0; i < n; ++i)
        Events::ObstacleHitLayerChanger.Call();
}

} // namespace

// Builds one hole with round numbers: a catch adds 0.25, so four make exactly 1, and a timeToLose
// of 2 drains half a unit a second. Frames run at sixty a second, so 6 of them are 0.1 s.
class Growth : public holetest::HoleTest {
protected:
    void SetUp() override {
        BuildTrack(Settings(0, 10, 20, 15));
        // The fixture and the component share this material, so Saturation() reads back what the
        // effect writes. It has to exist before the builder below hands it over.
        material = std::make_shared<engine::Material>();
        hole = holetest::Built("Hole", [&](GameObject& go) {
                   auto& h = go.AddComponent<Gulfway::HoleIncreaser>();
                   h.increaseCoefficient = 0.25f;
                   h.timeToLose = 2;
                   h.effectDuration = 1;
                   h.holeMaterial = material;
               }).GetComponent<Gulfway::HoleIncreaser>();
    }
    [[nodiscard]] float Saturation() const { return material->GetFloat("_ColorSaturation"); }
    [[nodiscard]] float Scale() const { return hole->GetTransform().LocalScale().x; }

    engine::MaterialPtr material;
    Gulfway::HoleIncreaser* hole = nullptr;
};

TEST_F(Growth, FourQuickCatchesStartTheEffectOnTheFourth) {
    // Both coefficients need four catches: three make 0.75 or 0.9, still short of 1. The second
    // shows that overshooting the threshold works as well as landing on it.
    for (const float coefficient : {0.25f, 0.3f}) {
        SCOPED_TRACE(coefficient);
        // The first round ends with the hole enlarged, and catches do not charge it in that state,
        // so the second round needs a reset to start from zero.
        Reset();
        hole->increaseCoefficient = coefficient;
        Catch(3);
        EXPECT_FALSE(hole->isIncreased);
        EXPECT_NEAR(hole->currentProgress, 3 * coefficient, 1e-5);
        Catch(1); // 1.0, or 1.2: not capped before the test
        EXPECT_TRUE(hole->isIncreased);
    }
}

TEST_F(Growth, CatchesSpreadOverTimeOnlyCountWhatTheDrainLeaves) {
    Catch(3);  // 0.75, draining 0.5 a second
    Frames(6); // 0.1 s: 0.70 left
    Catch(1);
    EXPECT_FALSE(hole->isIncreased);
    EXPECT_NEAR(hole->currentProgress, 0.95f, 1e-3);
    // No frame passes since the last catch, so 0.95 + 0.25 = 1.20 crosses the threshold.
    Catch(1);
    EXPECT_TRUE(hole->isIncreased);
    Reset();
    Catch(1);
    // 0.25 at half a unit a second is gone in 30 frames. The other 30 would take it to -0.25 if
    // the drain did not stop at zero.
    Frames(60); // more than 0.5 s: drained to zero, never below
    EXPECT_EQ(hole->currentProgress, 0.0f);
}

TEST_F(Growth, WithNoTimeToLoseOnlyCatchesWithinOneFrameCount) {
    // A drain rate found by dividing by this value would be infinite. The NaN check at the end
    // covers that arithmetic.
    hole->timeToLose = 0;
    Catch(3);
    Frames(1);
    EXPECT_EQ(hole->currentProgress, 0.0f);
    // These three are wiped by the next frame, so the single catch after it stands at 0.25. Three
    // more in that same frame then make 1.0 and start the effect.
    Catch(3);
    Frames(1);
    Catch(1);
    EXPECT_FALSE(hole->isIncreased);
    Catch(3);
    EXPECT_TRUE(hole->isIncreased);
    EXPECT_FALSE(std::isnan(hole->currentProgress));
}

TEST_F(Growth, TheEffectGrowsPulsesDrainsAndShrinksBackOnItsClock) {
    Catch(4);
    // The clock of this test is the running sum of frames: 13 here, 43 after the pulse, 64 when
    // the effect is over and 79 at the end. Changing one count shifts every later check.
    Frames(13); // a little beyond 0.2 s
    EXPECT_NEAR(Scale(), 1.5f, 1e-3);
    EXPECT_TRUE(hole->ContainsSequence("c"));
    // Each bound starts at the opposite end so that the samples pull them apart. Sampling every
    // frame keeps the test independent of where in its pulse the saturation happens to be.
    float low = 1, high = 0;
    for (int i = 0; i < 30; ++i) { // half a second of pulse
        Frames(1);
        low = std::min(low, Saturation());
        high = std::max(high, Saturation());
    }
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
    // Frame 43, about 0.72 s into the one second effect. Four counted catches would add 1.0 on
    // their own, so a value below 0.6 shows that they were ignored.
    Catch(4);
    EXPECT_LT(hole->currentProgress, 0.6f) << "catches while enlarged leave the progress to the drain tween";
    // Frame 64, about 1.07 s: the flag and the "c" sequence have ended, but the scale is still
    // between 1.5 and 1 because the shrinking has only begun.
    Frames(21); // past 1 s of effect: charging again, the hole on its way back
    EXPECT_FALSE(hole->isIncreased);
    EXPECT_FALSE(hole->ContainsSequence("c"));
    EXPECT_LT(Scale(), 1.5f);
    EXPECT_GT(Scale(), 1.0f);
    // The result is one catch's worth, so the effect left the progress at zero and not at some
    // remainder.
    Catch(1);
    EXPECT_NEAR(hole->currentProgress, 0.25f, 1e-3) << "charging resumes while the hole shrinks";
    Frames(15);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4);
    EXPECT_NEAR(Saturation(), 0.0f, 1e-4);
    EXPECT_FALSE(hole->IsAnySequenceRunning());
}

TEST_F(Growth, AResetDuringTheEffectStopsItAndTheNextCatchStartsFromZero) {
    Catch(4);
    // A third of a second in, the effect is past its growth and well short of its end, so the
    // reset arrives while sequences are running. The assertion below keeps the test from passing
    // on an effect that had not started.
    Frames(20);
    ASSERT_TRUE(hole->isIncreased);
    Reset();
    EXPECT_FALSE(hole->isIncreased);
    EXPECT_EQ(hole->currentProgress, 0.0f);
    EXPECT_EQ(hole->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(Saturation(), 0.0f);
    EXPECT_FALSE(hole->IsAnySequenceRunning());
    // 90 frames are 1.5 s, longer than the whole effect and its shrinking. A surviving tween would
    // write to the scale or the saturation in that time, and the exact comparisons would show it.
    Frames(90); // nothing left running brings the effect back
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(Saturation(), 0.0f);
    Catch(1);
    EXPECT_NEAR(hole->currentProgress, 0.25f, 1e-5);
}

// OnValidate is called directly, with one value above its range and two below: the coefficient
// comes down to 1 and both times come up to 0.
TEST_F(Growth, ValidationKeepsTheValuesInRange) {
    hole->increaseCoefficient = 1.7f;
    hole->timeToLose = -1;
    hole->effectDuration = -3;
    hole->OnValidate();
    EXPECT_EQ(hole->increaseCoefficient, 1.0f);
    EXPECT_EQ(hole->timeToLose, 0.0f);
    EXPECT_EQ(hole->effectDuration, 0.0f);
}

class HoleParts : public holetest::HoleTest {
protected:
    void SetUp() override { BuildTrack(Settings(0, 10, 20, 15)); }
};

TEST_F(HoleParts, MaterialsGetThePositionAndTheConfiguredRadiusWhateverTheScale) {
    auto ground = std::make_shared<engine::Material>();
    auto rim = std::make_shared<engine::Material>();
    // The empty slot sits between two real materials, so the rim is only fed if the updater skips
    // a null entry and carries on with the rest.
    GameObject& go = holetest::Built("Hole", [&](GameObject& g) {
        g.AddComponent<Gulfway::HoleMaterialUpdater>().materials = {ground, nullptr, rim};
    });
    go.GetTransform().SetPosition({1.5f, 0.1f, 12});
    go.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    Frames(1);
    for (const auto& m : {ground, rim}) {
        const engine::Vector4 p = m->GetVector("_HolePosition");
        EXPECT_EQ(p.x, 1.5f);
        EXPECT_EQ(p.y, 0.1f);
        EXPECT_EQ(p.z, 12);
        EXPECT_EQ(p.w, 0);
        EXPECT_EQ(m->GetFloat("_HoleRadius"), 1.5f);
    }
    // A second move shows that the position is fed again as the hole travels, not just once at the
    // start.
    go.GetTransform().SetPosition({-2, 0, 30});
    Frames(1);
    EXPECT_EQ(ground->GetVector("_HolePosition").z, 30);
}

TEST_F(HoleParts, TheHolderFollowsThePlayerAlongZOnlyAndTheVisualSpins) {
    GameObject& holder = holetest::Built("HoleHolder", [](GameObject& g) {
        g.AddComponent<Gulfway::HoleHolder>().playerOffsetZ = 6;
        g.AddComponent<Gulfway::HoleRotator>().rotationSpeed = 120;
    });
    holder.GetTransform().SetPosition({2, 0.2f, 0});
    // The holder should stand at 14 + 6 = 20 along z, while the x of 2 and the y of 0.2 set above
    // stay as they were.
    SetPlayerZ(14);
    // Half a second at 120 degrees a second is 60 degrees. One frame is 2 degrees, so the
    // tolerance of 0.5 does not let a missed or extra frame through.
    Frames(30);
    EXPECT_EQ(holder.GetTransform().Position(), Vector3(2, 0.2f, 20));
    EXPECT_NEAR(holder.GetTransform().LocalEulerAngles().y, 60, 0.5);
}

// The parts in the physics world: a kinematic hole with its mouth and magnet slides under
// obstacles; loose boxes are pulled in, everything that enters the mouth counts.
class HolePhysics : public holetest::HoleTest {
protected:
    void SetUp() override {
        BuildTrack(Settings(0, 10, 20, 15));
        GameObject& floor = GameObject::Create("Floor");
        floor.SetLayer(Gulfway::GameLayers::Road);
        // With a height of 1, a centre at -0.5 puts the floor's top at y = 0; its length covers z
        // from -20 to 60.
        floor.GetTransform().SetPosition({0, -0.5f, 20});
        floor.AddComponent<engine::BoxCollider>(Vector3(40, 1, 80));
        // The rigidbody sits on the root and the two triggers on its children, so moving the root
        // carries the mouth and the magnet along. The mouth reaches 0.8 to each side of the
        // centre.
        hole = &holetest::Built("Hole", [](GameObject& g) {
            g.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
            GameObject& mouth = GameObject::Create("LayerChanger", g.GetTransform());
            mouth.SetLayer(Gulfway::GameLayers::HoleLayerChanger);
            mouth.AddComponent<engine::BoxCollider>(Vector3(1.6f, 6, 1.6f)).SetIsTrigger(true);
            mouth.AddComponent<Gulfway::HoleLayerChanger>();
            GameObject& magnet = GameObject::Create("Magnet", g.GetTransform());
            magnet.SetLayer(Gulfway::GameLayers::Magnet);
            magnet.AddComponent<engine::SphereCollider>(4.0f).SetIsTrigger(true);
            magnet.AddComponent<Gulfway::Magnet>().magnetForce = 0.3f;
        });
        Events::ObstacleHitLayerChanger += {this, &HolePhysics::OnHit};
        // The scene's matrix: the hole's volumes see obstacles, never the road.
        for (int volume : {Gulfway::GameLayers::Magnet, Gulfway::GameLayers::HoleLayerChanger})
            engine::Physics::IgnoreLayerCollision(volume, Gulfway::GameLayers::Road, true);
    }
    // The event is static and outlives the fixture, so a handler left subscribed would be called
    // on a destroyed object by a later test.
    void TearDown() override { Events::ObstacleHitLayerChanger -= {this, &HolePhysics::OnHit}; }
    void OnHit() { ++hits; }

    GameObject* hole = nullptr;
    int hits = 0;
};

TEST_F(HolePhysics, ThePooledCubesInTheHolesPathAreSwallowedAndCounted) {
    // The row stands at z 10, 12 and 14 on the hole's line. The fourth cube is at x = 6, far
    // outside the mouth, so it must not add to the count.
    auto set = std::make_shared<engine::Template>("Row", [](GameObject& root) {
        auto& holder = root.AddComponent<Gulfway::ObstaclesHolder>();
        for (int i = 0; i < 3; ++i) {
            holder.obstacleTypes.push_back(Gulfway::ObstacleType::Cube);
            holder.positions.push_back({0, 0.3f, static_cast<float>(i) * 2});
            holder.rotations.push_back({});
        }
        holder.obstacleTypes.push_back(Gulfway::ObstacleType::Cube); // off to the side
        holder.positions.push_back({6, 0.3f, 2});
        holder.rotations.push_back({});
    });
    set->Instantiate(Vector3(0, 0, 10), engine::Quaternion::Identity());
    Frames(1);
    // The hole goes from z 0 to 22.25, past the last cube at 14. A step of 0.25 is much shorter
    // than the mouth's 1.6, so no cube can be jumped over between two frames.
    for (int i = 0; i < 90; ++i) { // the hole slides along z through the row
        hole->GetTransform().SetPosition({0, 0, static_cast<float>(i) * 0.25f});
        Frames(1);
    }
    EXPECT_EQ(hits, 3);
    int swallowed = 0;
    // Swallowed cubes remain among the pool's active elements until a reset, so the layer is what
    // tells them from the one left standing.
    for (auto* cube : Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCube>())
        if (cube->GetGameObject().Layer() == Gulfway::GameLayers::ObstacleInHole) ++swallowed;
    EXPECT_EQ(swallowed, 3);
}

TEST_F(HolePhysics, TheMagnetPullsLooseBodiesAndAnythingEnteringCountsEvenWithoutAnObstacle) {
    GameObject& loose = GameObject::Create("Loose"); // no IObstacle: counted, otherwise untouched
    loose.SetLayer(Gulfway::GameLayers::ObstacleOutHole);
    // The near side of this box is at x = 2.2, well clear of the mouth's edge at 0.8. It can only
    // be counted if the magnet draws it in, since the hole stays at the origin here.
    loose.GetTransform().SetPosition({2.5f, 0.3f, 0});
    loose.AddComponent<engine::BoxCollider>(Vector3(0.6f, 0.6f, 0.6f));
    auto& body = loose.AddComponent<engine::Rigidbody>();
    GameObject& still = GameObject::Create("Still");
    still.GetTransform().SetPosition({-2.5f, 0.3f, 0});
    still.AddComponent<engine::BoxCollider>(Vector3(0.6f, 0.6f, 0.6f));
    still.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    Frames(3);
    EXPECT_LT(body.Velocity().x, -0.1f) << "pulled towards the centre";
    Frames(60);
    EXPECT_GE(hits, 1);
    EXPECT_EQ(loose.Layer(), Gulfway::GameLayers::ObstacleOutHole);
    EXPECT_NEAR(still.GetTransform().Position().x, -2.5f, 1e-4) << "a kinematic body does not move";
}
