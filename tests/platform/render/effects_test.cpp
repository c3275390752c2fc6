// Procedural box, particle bursts, trails and poses, headless.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralBox.h"
#include "platform/render/ProceduralPose.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/support/CountedNew.h"
#include "tests/support/EngineTest.h"

using namespace engine;

// Builds objects with effect components in code, steps the engine with Frames and reads back plain
// state: mesh pointers and counts, particle arrays, trail points, part rotations. A step is a
// sixtieth of a second, and the gravity, lifetime and trail numbers rest on that. Enabling an
// object is what starts a burst, so tests that choose their own burst settings make the object
// inactive first. State shared beyond one object is pinned down before use: the mesh count is
// compared with its value at the start, and the random stream is seeded by the test that reads it.
class EffectsTest : public enginetest::EngineTest {};

// Meshes are shared by size. A resize swaps the box's pointer and does not edit the mesh, which
// would change the other box of the old size too. The count is followed through a resize, a zero
// height and the destruction of both boxes, because a mesh has to go once its last holder lets go.
TEST_F(EffectsTest, ProceduralBoxesOfOneSizeShareAMeshAndAResizeTakesAnother) {
    // A baseline, since the count is static and may already include sizes held elsewhere; the
    // checks below look at differences.
    const std::size_t sizesBefore = ProceduralBox::SharedMeshCount();
    auto& wall = GameObject::Create("WallStackHolder");
    auto& shape = wall.AddComponent<ProceduralBox>();
    auto* filter = wall.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr) << "added when missing";
    ASSERT_EQ(filter->sharedMesh, shape.GetMesh());
    EXPECT_EQ(filter->sharedMesh->GetBounds().Size(), Vector3(1, 1, 1));

    auto& other = GameObject::Create("Other").AddComponent<ProceduralBox>();
    EXPECT_EQ(other.GetMesh(), shape.GetMesh()) << "one mesh for one size";

    shape.SetSize({3, 10, 2});
    EXPECT_EQ(shape.height, 10.0f);
    EXPECT_EQ(filter->sharedMesh, shape.GetMesh()) << "the filter follows";
    EXPECT_EQ(shape.GetMesh()->GetBounds().Size(), Vector3(3, 10, 2));
    EXPECT_EQ(shape.GetMesh()->GetBounds().center, Vector3::Zero());
    EXPECT_EQ(other.GetMesh()->GetBounds().Size(), Vector3(1, 1, 1)) << "the other box keeps its size";
    // Two sizes are held now: 1 x 1 x 1 by the other box and 3 x 10 x 2 by this one.
    EXPECT_EQ(ProceduralBox::SharedMeshCount(), sizesBefore + 2);

    shape.height = -4; // nonsense sizes build a flat box, not a turned-out one
    // Setting the field needs Rebuild to reach the mesh. Height -4 is taken as 0, so the shared
    // mesh is the one for 3 x 0 x 2.
    shape.Rebuild();
    EXPECT_EQ(shape.GetMesh()->GetBounds().Size().y, 0.0f);
    EXPECT_EQ(shape.GetMesh(), ProceduralBox::SharedMesh({3, 0, 2}));

    // The 3 x 10 x 2 mesh had no holder left; the rest go with their boxes.
    EXPECT_EQ(ProceduralBox::SharedMeshCount(), sizesBefore + 2);
    DestroyImmediate(other.GetGameObject());
    DestroyImmediate(wall);
    Frames(1);
    EXPECT_EQ(ProceduralBox::SharedMeshCount(), sizesBefore);
}

// The object is inactive when the component is added, so no burst comes before the counted ones.
// Play replaces the particles that are there: two bursts of 40 leave 40, not 80. Emit adds to
// them.
TEST_F(EffectsTest, AFreshParticleSystemBurstsWithoutAllocating) {
    auto& go = GameObject::Create("Confetti");
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.burstCount = 40;
    ps.randomSeed = 7;
    long allocations = 0;
    {
        testalloc::CountAllocations count;
        ps.Play();
        ps.Play(); // a second burst over the first
        // Read inside the scope and ahead of the expectations, so that the test framework's own
        // allocations stay out of the number.
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(ps.Particles().size(), 40u);
    ps.Emit(
        static_cast<int>(ParticleSystem::ReservedParticles)); // beyond the room: it grows, nothing is lost
    EXPECT_EQ(ps.Particles().size(), 40u + ParticleSystem::ReservedParticles);
}

TEST_F(EffectsTest, ParticlesBurstOnEveryEnableFallAndDieDeterministically) {
    // Burst count, lifetime and seed must be in place before the burst, and enabling bursts at
    // once; hence the inactive object.
    auto make = [&](std::uint32_t seed) -> ParticleSystem& {
        auto& go = GameObject::Create("CubeParticles");
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.burstCount = 10;
        ps.startLifetime = 0.5f;
        ps.randomSeed = seed;
        return ps;
    };
    ParticleSystem& a = make(42);
    ParticleSystem& b = make(42);
    EXPECT_FALSE(a.IsPlaying());
    a.GetGameObject().SetActive(true);
    b.GetGameObject().SetActive(true);
    ASSERT_EQ(a.Particles().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);

    // A pooled object placed after it was enabled: the burst follows it once.
    a.GetTransform().SetPosition({0, 100, 0});
    // Taken before the step, to compare with the value after it: one step of 1/60 s lowers it by
    // 9.81 / 60, about 0.16.
    const float vy = a.Particles()[0].velocity.y;
    Frames(1);
    EXPECT_GT(a.Particles()[0].position.y, 99.0f);
    EXPECT_NEAR(a.Particles()[0].velocity.y, vy - 9.81f / 60, 1e-4f) << "gravity pulls";
    EXPECT_LT(b.Particles()[0].position.y, 2.0f) << "the other burst stays where it was made";
    // With the frame above this makes 31 steps, about 0.517 s, just past the lifetime of 0.5 s.
    Frames(30); // 0.5 s: every particle has lived out its life
    EXPECT_FALSE(a.IsPlaying());

    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(a.Particles().size(), 10u) << "bursts again when handed out again";
}

// The second value of seed 5 is noted, then the stream is seeded again. If the burst takes just
// the first value, the next draw gives that second one. Drawing for each of the 24 particles would
// shift the stream much further for whoever else uses it.
TEST_F(EffectsTest, AnUnseededBurstDrawsOneValueFromTheEngineRandomStream) {
    Random::InitState(5);
    (void)Random::NextUInt();
    const std::uint32_t second = Random::NextUInt();
    Random::InitState(5);
    auto& go = GameObject::Create("Burst");
    auto& ps = go.AddComponent<ParticleSystem>(); // bursts 24 particles on enable
    EXPECT_EQ(ps.Particles().size(), 24u);
    EXPECT_EQ(Random::NextUInt(), second) << "only the seed came from the stream";
}

TEST_F(EffectsTest, TrailRecordsWhereTheObjectWentAndForgetsOldPoints) {
    auto& go = GameObject::Create("Projectile");
    auto& trail = go.AddComponent<TrailRenderer>();
    trail.time = 0.1f;
    trail.minVertexDistance = 0.5f;
    Frames(1);
    EXPECT_EQ(trail.PositionCount(), 1u);
    go.GetTransform().SetPosition({0.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(trail.PositionCount(), 1u) << "closer than minVertexDistance";
    go.GetTransform().SetPosition({1, 0, 0});
    Frames(1);
    ASSERT_EQ(trail.PositionCount(), 2u);
    EXPECT_EQ(trail.GetPosition(1), Vector3(1, 0, 0));
    trail.emitting = false;
    // Seven steps are about 0.117 s, longer than the 0.1 s a point lasts. Emission is off so that
    // no fresh point replaces the old ones.
    Frames(7); // > 0.1 s
    EXPECT_EQ(trail.PositionCount(), 0u);
    trail.emitting = true;
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(trail.PositionCount(), 0u) << "a re-enabled trail starts fresh";
}

// The pose reads bools by the names in its parameters, picks a state and moves the parts towards
// it. The bools stay on as the test goes, so it also checks rank: won over running, then lost over
// won.
TEST_F(EffectsTest, PoseFollowsTheAnimatorParametersTheGameNamedOnItsObject) {
    auto& man = GameObject::Create("StickMan");
    auto& animator = man.AddComponent<Animator>();
    auto part = [&](const char* name, Transform& parent) -> Transform& {
        return GameObject::Create(name, parent).GetTransform();
    };
    Transform& body = part("Body", man.GetTransform());
    Transform& leftLeg = part("LeftLeg", man.GetTransform());
    Transform& rightArm = part("RightArm", body); // parts may sit anywhere below
    part("Head", body);
    auto& pose = man.AddComponent<ProceduralPose>();
    pose.parameters = {"run", "win", "lose"};
    man.GetTransform().SetPosition({5, 0, 0});

    Frames(30);
    EXPECT_EQ(pose.CurrentState(), ProceduralPose::State::Idle);
    EXPECT_LT(Quaternion::Angle(leftLeg.LocalRotation(), Quaternion::Identity()), 1.0f) << "standing still";

    animator.SetBool("walk", true); // not a name this figure was given
    Frames(10);
    EXPECT_EQ(pose.CurrentState(), ProceduralPose::State::Idle);
    animator.SetBool("run", true);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // A swinging leg passes through its rest angle, so the widest angle in half a second is
        // kept; a single frame could catch it near zero.
        widest = std::max(widest, Quaternion::Angle(leftLeg.LocalRotation(), Quaternion::Identity()));
    }
    EXPECT_EQ(pose.CurrentState(), ProceduralPose::State::Running);
    EXPECT_GT(widest, 25.0f) << "the legs swing";

    animator.SetBool("win", true);
    Frames(60);
    EXPECT_GT(pose.Weight(ProceduralPose::State::Won), 0.99f);
    EXPECT_GT(rightArm.LocalRotation().EulerAngles().z, 120.0f) << "arms up";

    animator.SetBool("lose", true); // lost wins over won
    Frames(60);
    EXPECT_EQ(pose.CurrentState(), ProceduralPose::State::Lost);
    EXPECT_GT(Quaternion::Angle(body.LocalRotation(), Quaternion::Identity()), 60.0f) << "the body slumps";
    EXPECT_EQ(man.GetTransform().Position(), Vector3(5, 0, 0))
        << "the figure itself is left where the game put it";
}
