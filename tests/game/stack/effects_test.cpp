// Effects and decor: the coin's endless half turns, the yoyo pulse of a bar, the spinner, the
// billboard, the self-destruct timer and the cube that bursts into physical fragments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/runner/RunnerEffects.h"
#include "framework/AutoLoader.h"
#include "game/stack/CubeExplosion.h"
#include "game/stack/DestroyByTime.h"
#include "game/stack/FaceCamera.h"
#include "game/stack/RotateCoin.h"
#include "game/stack/Rotator.h"
#include "game/stack/ScaleX.h"
#include "platform/app/EngineServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Effects : public enginetest::EngineTest {
protected:
    Effects() {
        services = std::make_unique<EngineServices>(runtime);
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects(); // Linear as the default ease
    }
    ~Effects() override {
        runtime.DestroySceneObjects();
        services.reset();
    }
    /// Frames of game time after the one in which the object's Start ran.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

    std::unique_ptr<EngineServices> services;
};

float AngleTo(const Transform& t, Quaternion expected) {
    return Quaternion::Angle(t.Rotation(), expected);
}

TEST_F(Effects, ScaleXPulsesFromMinToMaxAndBackForeverAfterItsDelayKeepingYAndZ) {
    GameObject& bar = GameObject::Create("Bar");
    bar.GetTransform().SetLocalScale({2, 3, 4});
    auto& pulse = bar.AddComponent<ScaleX>();
    pulse.minSize = 1;
    pulse.maxSize = 1.3f;
    pulse.speed = 0.5f;
    pulse.delay = 0.2f;
    EXPECT_FLOAT_EQ(bar.GetTransform().LocalScale().x, 2); // nothing until it first becomes active
    Frames(1);                                             // Start; the tween clock starts at 0
    struct Sample {
        float at, x;
    };
    // Measured from the start: 0.2 s still, 0.5 s up, 0.5 s down, and again much later.
    const Sample samples[] = {{0.0f, 1.0f}, {0.1f, 1.0f},   {0.2f, 1.0f},  {0.45f, 1.15f},
                              {0.7f, 1.3f}, {0.95f, 1.15f}, {1.2f, 1.0f},  {1.45f, 1.15f},
                              {1.7f, 1.3f}, {2.2f, 1.0f},   {20.2f, 1.0f}, {20.45f, 1.15f}};
    float now = 0;
    for (const Sample& s : samples) {
        Seconds(s.at - now);
        now = s.at;
        const Vector3 scale = bar.GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, s.x, 2e-3f) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(scale.y, 3);
        EXPECT_FLOAT_EQ(scale.z, 4);
    }
}

TEST_F(Effects, ScaleXWithItsDefaultsHoldsTheBarAtZeroWithoutStallingTheFrame) {
    GameObject& bar = GameObject::Create("Bar");
    bar.GetTransform().SetLocalScale({2, 3, 4});
    bar.AddComponent<ScaleX>(); // speed 0: a pulse of no length, for ever
    Frames(10);
    EXPECT_EQ(bar.GetTransform().LocalScale(), Vector3(0, 3, 4));
}

TEST_F(Effects, RotateCoinTurnsHalfATurnEveryFiveSecondsWithoutEverTurningBack) {
    GameObject& coin = GameObject::Create("Coin");
    coin.AddComponent<RotateCoin>();
    Frames(1);
    const Transform& t = coin.GetTransform();
    for (float y : {90.0f, 180.0f, 270.0f, 360.0f, 450.0f, 540.0f}) { // 2.5 s apart
        Seconds(2.5f);
        EXPECT_LT(AngleTo(t, Quaternion::Euler(0, y, 0)), 0.5f) << "expected " << y << " degrees";
    }
}

// A pooled coin lent again turns afresh with the component it has, frame for frame as a new
// RotateCoin made at the same moment would: lent by a scheduled call inside a frame, as the
// map loader lends, or between two frames.
TEST_F(Effects, ACoinLentAgainRestartsItsTurnInPlaceOnTheFrameANewOneWould) {
    struct Lender : Component {};
    for (bool inFrame : {true, false}) {
        SCOPED_TRACE(inFrame ? "lent by a scheduled call" : "lent between frames");
        GameObject& coin = GameObject::Create("Spin");
        RotateCoin& spin = coin.AddComponent<RotateCoin>();
        coin.AddComponent<content::runner::CoinSpin>();
        Ref<RotateCoin> kept(spin);
        Frames(1);
        Seconds(1.0f);
        coin.SetActive(false); // given back at a reset
        Frames(3);

        Ref<GameObject> fresh;
        const auto lend = [&] {
            coin.SetActive(true);
            fresh = GameObject::Create("Fresh");
            fresh->AddComponent<RotateCoin>();
            EXPECT_LT(AngleTo(coin.GetTransform(), Quaternion::Identity()), 0.01f) << "no turn at once";
        };
        if (inFrame) {
            GameObject::Create("Loader").AddComponent<Lender>().Invoke("Lend", 0, lend);
            Frames(1);
        } else {
            lend();
        }
        ASSERT_TRUE(fresh);
        const Transform& a = coin.GetTransform();
        const Transform& b = fresh->GetTransform();
        for (int frame = 0; frame < 400; ++frame) {
            ASSERT_LT(AngleTo(a, b.Rotation()), 0.01f) << "frame " << frame;
            Frames(1);
        }
        EXPECT_GT(AngleTo(a, Quaternion::Identity()), 1.0f) << "it turns";
        EXPECT_TRUE(kept) << "the same component, not a new one";
        EXPECT_EQ(coin.GetComponents<RotateCoin>().size(), 1u);

        // Switched off again before the next frame: no turn starts.
        coin.SetActive(false);
        coin.SetActive(true);
        coin.SetActive(false);
        Frames(2);
        EXPECT_FALSE(Tweens::IsTweening(coin.GetTransform()));
    }
}

// Both tweens are made once: disabling completes and ends them; enabling starts nothing.
TEST_F(Effects, DisablingRotateCoinOrScaleXStopsItsTweenAndEnablingDoesNotRestartIt) {
    for (bool coinCase : {true, false}) {
        SCOPED_TRACE(coinCase ? "RotateCoin" : "ScaleX");
        GameObject& go = GameObject::Create("Effect");
        if (coinCase) {
            go.AddComponent<RotateCoin>();
        } else {
            auto& pulse = go.AddComponent<ScaleX>();
            pulse.minSize = 1;
            pulse.maxSize = 2;
            pulse.speed = 1;
        }
        Frames(1);
        Seconds(0.5f);
        Transform& t = go.GetTransform();
        ASSERT_TRUE(Tweens::IsTweening(t));
        go.SetActive(false);
        EXPECT_FALSE(Tweens::IsTweening(t));
        // Completed: the end of the loop that was playing.
        if (coinCase)
            EXPECT_LT(AngleTo(t, Quaternion::Euler(0, 180, 0)), 0.5f);
        else
            EXPECT_FLOAT_EQ(t.LocalScale().x, 2);
        const Quaternion rotation = t.Rotation();
        const Vector3 scale = t.LocalScale();
        go.SetActive(true);
        Seconds(1.0f);
        EXPECT_FALSE(Tweens::IsTweening(t));
        EXPECT_LT(AngleTo(t, rotation), 1e-3f);
        EXPECT_EQ(t.LocalScale(), scale);
        Destroy(go);
        Frames(1);
    }
}

TEST_F(Effects, RotatorSpinsAboutItsOwnZAxisAtSpeedTimesAHundredDegreesPerSecond) {
    GameObject& fan = GameObject::Create("Fan");
    const Quaternion tilt = Quaternion::Euler(30, 40, 0);
    fan.GetTransform().SetRotation(tilt);
    fan.AddComponent<Rotator>(); // default speed 3: 300 degrees a second
    GameObject& slow = GameObject::Create("Slow");
    slow.AddComponent<Rotator>().speed = 0.5f;
    Seconds(0.25f);
    EXPECT_LT(AngleTo(fan.GetTransform(), tilt * Quaternion::Euler(0, 0, 75)), 0.1f);
    EXPECT_LT(AngleTo(slow.GetTransform(), Quaternion::Euler(0, 0, 12.5f)), 0.1f);
}

TEST_F(Effects, FaceCameraTakesTheMainCameraRotationAfterEveryUpdateAndOutlivesTheCamera) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetRotation(Quaternion::Euler(30, 45, 0));
    GameObject& parent = GameObject::Create("Wall");
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject& label = GameObject::Create("Label", parent.GetTransform());
    label.AddComponent<FaceCamera>();
    Frames(1);
    EXPECT_LT(AngleTo(label.GetTransform(), Quaternion::Euler(30, 45, 0)), 1e-3f);
    cameraObject.GetTransform().SetRotation(Quaternion::Euler(10, -20, 5));
    Frames(1);
    EXPECT_LT(AngleTo(label.GetTransform(), Quaternion::Euler(10, -20, 5)), 1e-3f);
    DestroyImmediate(cameraObject);
    parent.GetTransform().SetRotation(Quaternion::Identity());
    Frames(2); // the camera is gone: the label is left as it is, relative to its parent
    EXPECT_LT(AngleTo(label.GetTransform(), Quaternion::Euler(0, -90, 0) * Quaternion::Euler(10, -20, 5)),
              1e-2f);
}

TEST_F(Effects, FaceCameraInASceneWithoutAMainCameraDoesNothing) {
    GameObject& label = GameObject::Create("Label");
    label.GetTransform().SetRotation(Quaternion::Euler(0, 30, 0));
    label.AddComponent<FaceCamera>();
    Frames(3);
    // A camera that comes later is not looked for: the camera is found once.
    GameObject::Create("Late Camera")
        .AddComponent<Camera>()
        .GetTransform()
        .SetRotation(Quaternion::Euler(50, 0, 0));
    Frames(3);
    EXPECT_LT(AngleTo(label.GetTransform(), Quaternion::Euler(0, 30, 0)), 1e-3f);
}

TEST_F(Effects, DestroyByTimeDestroysTheObjectAndItsChildrenAfterItsTime) {
    struct Case {
        float time;
        bool setTime;
    };
    for (const Case c : {Case{5.0f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.time);
        GameObject& effect = GameObject::Create("Effect");
        GameObject& child = GameObject::Create("Spark", effect.GetTransform());
        auto& timer = effect.AddComponent<DestroyByTime>();
        if (c.setTime) timer.TimeToDestroy = c.time;
        EXPECT_FLOAT_EQ(timer.TimeToDestroy, c.time);
        Ref<GameObject> e(effect), s(child);
        Frames(1); // first active: the timer starts
        Seconds(c.time - 0.05f);
        EXPECT_TRUE(e);
        Seconds(0.1f);
        EXPECT_FALSE(e);
        EXPECT_FALSE(s);
    }
}

class Explosion : public Effects {
protected:
    GameObject& MakeCube(Vector3 at) {
        GameObject& cube = GameObject::Create("Crate");
        cube.GetTransform().SetPosition(at);
        cube.AddComponent<MeshFilter>(Mesh::CreateBox());
        cube.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        cube.AddComponent<BoxCollider>();
        return cube;
    }
    MaterialPtr material = std::make_shared<Material>(ShaderKind::Lit, Color(0.8f, 0.2f, 0.1f, 1));
};

// Fragment centres run from -0.5 to +0.3 around the object, on every axis, whether the burst
// comes after the first frame or before it.
TEST_F(Explosion, DefaultsMake125FragmentsOfEdgePoint2AroundTheObjectWhichDisappearsAtOnce) {
    for (bool afterStart : {true, false}) {
        SCOPED_TRACE(afterStart ? "after its first frame" : "before its first frame");
        const Vector3 at(10, 2, -3);
        GameObject& cube = MakeCube(at);
        auto& burst = cube.AddComponent<CubeExplosion>();
        if (afterStart) Frames(1);
        burst.explode();
        EXPECT_FALSE(cube.ActiveSelf());
        ASSERT_EQ(burst.Pieces().size(), 125u);
        Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (const auto& ref : burst.Pieces()) {
            ASSERT_TRUE(ref);
            const Transform& t = ref->GetTransform();
            EXPECT_EQ(t.Parent(), nullptr);
            EXPECT_EQ(t.LocalScale(), Vector3(0.2f, 0.2f, 0.2f));
            EXPECT_EQ(t.Rotation(), Quaternion::Identity());
            const Rigidbody* body = ref->GetComponent<Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FLOAT_EQ(body->Mass(), 0.2f);
            EXPECT_NE(ref->GetComponent<BoxCollider>(), nullptr);
            EXPECT_EQ(ref->GetComponent<MeshRenderer>()->SharedMaterial(), material);
            const Vector3 d = t.Position() - at;
            lo = Vector3(std::min(lo.x, d.x), std::min(lo.y, d.y), std::min(lo.z, d.z));
            hi = Vector3(std::max(hi.x, d.x), std::max(hi.y, d.y), std::max(hi.z, d.z));
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], -0.5f, 1e-4f);
            EXPECT_NEAR(hi[axis], 0.3f, 1e-4f);
        }
        // A second call on the hidden cube bursts nothing more.
        const std::size_t live = runtime.ObjectCount();
        burst.explode();
        EXPECT_EQ(runtime.ObjectCount(), live);
        for (const auto& ref : burst.Pieces())
            if (GameObject* piece = ref.Get()) DestroyImmediate(*piece);
        DestroyImmediate(cube);
    }
}

TEST_F(Explosion, TheBurstPushesBodiesInsideItsRadiusOutwardsAndLeavesTheOthers) {
    GameObject& cube = MakeCube({0, 0, 0});
    auto& burst = cube.AddComponent<CubeExplosion>();
    burst.cubesInRow = 2;
    auto body = [](Vector3 at) -> Rigidbody& {
        GameObject& go = GameObject::Create("Ball");
        go.GetTransform().SetPosition(at);
        go.AddComponent<SphereCollider>(0.25f);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        return rb;
    };
    Rigidbody& near = body({2, 0, 0});
    Rigidbody& far = body({0, 0, 6});
    Frames(1);
    burst.explode();
    Frames(10);
    EXPECT_GT(near.Velocity().x, 0.1f);
    EXPECT_GT(near.Velocity().y, 0.0f); // the upward modifier lifts it
    EXPECT_EQ(far.Velocity(), Vector3::Zero());
    // The fragments fly apart: the highest one rose.
    float top = -1e9f;
    for (const auto& ref : burst.Pieces())
        top = std::max(top, ref->GetTransform().Position().y);
    EXPECT_GT(top, 0.2f);
}

} // namespace
