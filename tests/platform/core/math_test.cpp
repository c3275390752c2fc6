// Tests of the math value types: conventions first (left-handed rotations, Euler order z-x-y,
// composition order, column-major matrices, OpenGL clip range), then the helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine {
// Readable failure messages.
static void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
// GoogleTest finds PrintTo through argument-dependent lookup, so these overloads must stay in the
// namespace of the types they print.
static void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
static void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
// The channels are bytes, which a stream would write as characters: 65 would appear as "A" without
// the cast.
static void PrintTo(const Color32& c, std::ostream* os) {
    *os << "Color32(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace engine

namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Wraps the engine's approximate comparison so that a failed EXPECT_TRUE prints both values and
// the tolerance instead of just "false". Both arguments must have the same type, and the default
// tolerance is 1e-5.
template <typename T>
testing::AssertionResult Near(const T& a, const T& b, float eps = 1e-5f) {
    if (engine::Approximately(a, b, eps)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(a) << " vs " << testing::PrintToString(b) << " (eps " << eps << ")";
}

// Keeps the math types plain values that may be copied as raw bytes; a user-written copy
// constructor or a virtual method would stop the build.
static_assert(std::is_trivially_copyable_v<Vector2>);
static_assert(std::is_trivially_copyable_v<Vector3>);
static_assert(std::is_trivially_copyable_v<Vector4>);
static_assert(std::is_trivially_copyable_v<Quaternion>);
static_assert(std::is_trivially_copyable_v<Color>);
static_assert(std::is_trivially_copyable_v<Color32>);
static_assert(std::is_trivially_copyable_v<Rect>);
static_assert(std::is_trivially_copyable_v<Bounds>);
static_assert(std::is_trivially_copyable_v<Matrix4x4>);

// Compile-time use of the constexpr parts.
static_assert(Vector3::Cross(Vector3::Right(), Vector3::Up()) == Vector3::Forward());
// 1*4 + 2*5 + 3*6 = 32.
static_assert(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)) == 32.0f);
// Sign has no zero result: 0 counts as positive.
static_assert(Mathf::Clamp01(2.0f) == 1.0f && Mathf::Sign(0.0f) == 1.0f);
// Element 12 is column 3, row 0, as 3*4 + 0 = 12, where the x translation is stored.
static_assert(Matrix4x4::Translate({1, 2, 3}).m[12] == 1.0f);

// ---------------------------------------------------------------- defaults and equality

TEST(MathDefaults, ZeroIdentityAndClear) {
    EXPECT_EQ(Vector2(), Vector2::Zero());
    EXPECT_EQ(Vector3(), Vector3::Zero());
    EXPECT_EQ(Vector4(), Vector4::Zero());
    // A default rotation is the identity with w = 1, not four zeros, so an unset rotation leaves
    // vectors as they are.
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
    EXPECT_EQ(Quaternion().w, 1.0f);
    EXPECT_EQ(Matrix4x4(), Matrix4x4::Identity());
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color32(), Color32(0, 0, 0, 0));
    // The constructor with three channels gives an opaque color, while the default one is fully
    // transparent.
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(MathDefaults, EqualityIsExact) {
    // 3.000001f is a different float from 3, so == tells them apart; Near's 1e-5 lets that gap
    // pass but not one of 0.001.
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Near(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f)));
    EXPECT_FALSE(Near(Vector3(1, 2, 3), Vector3(1, 2, 3.001f)));
    // q and -q: the same rotation, not the same components.
    const Quaternion q = Quaternion::AngleAxis(40, {1, 2, 3});
    const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_NE(q, minusQ);
    // The approximate comparison of quaternions compares rotations, so flipping all four signs
    // makes no difference, yet a single degree does.
    EXPECT_TRUE(Near(q, minusQ));
    EXPECT_FALSE(Near(q, Quaternion::AngleAxis(41, {1, 2, 3})));
}

// ---------------------------------------------------------------- Mathf

TEST(Mathf, SignClampLerp) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it too counts as positive.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0.0f);
    // Lerp limits t to 0..1, so t = 2 stops at 10; the unclamped form carries on to 20.
    EXPECT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // (30 - 10) / (20 - 10) is 2, which is limited to 1.
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // Only 1 is left and the step is 3, so the result is the target itself rather than 12.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // With the usual cubic 3t² - 2t³, t = 0.5 gives 0.75 - 0.25 = 0.5; t beyond 1 is limited, so
    // the next line ends at 4.
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 1.5f), 4.0f);
    // 1 + 1e-7f rounds to the float right after 1, so the two values differ by a single step.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    // The second argument is the base: 2 to the power 3 is 8.
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
}

TEST(Mathf, RepeatTable) {
    struct Row {
        float t, length, expected;
    };
    // The result stays in 0 up to but not including the length, for negative input too: -1 with
    // length 3 gives 2, where std::fmod would give -1. The length itself wraps to 0.
    const Row rows[] = {{5, 3, 2},       {-1, 3, 2},     {3, 3, 0},       {0, 3, 0},        {-3, 3, 0},
                        {7.5f, 2.5f, 0}, {370, 360, 10}, {-10, 360, 350}, {0.25f, 1, 0.25f}};
    for (const Row& r : rows) {
        EXPECT_NEAR(Mathf::Repeat(r.t, r.length), r.expected, 1e-5f) << r.t << " mod " << r.length;
    }
}

TEST(Mathf, PingPongTable) {
    struct Row {
        float t, expected;
    };
    // With length 2 the wave repeats every 4: 6.5 wraps to 2.5, which is 0.5 past the peak, so the
    // value is 1.5. -1 wraps to 3 and gives 1.
    const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {6.5f, 2 - 0.5f}, {-1, 1}};
    for (const Row& r : rows)
        EXPECT_NEAR(Mathf::PingPong(r.t, 2), r.expected, 1e-5f) << r.t;
}

TEST(Mathf, DeltaAngleTable) {
    struct Row {
        float current, target, expected;
    };
    // The shortest signed turn, above -180 and up to 180: from 0 to 270 is -90, and a half turn
    // counts as +180 whichever way the target is written. Full turns drop out, so 1080 to 45 is
    // 45.
    const Row rows[] = {{0, 90, 90},    {0, 270, -90}, {350, 10, 20}, {10, 350, -20},   {0, 180, 180},
                        {0, -180, 180}, {720, 0, 0},   {30, -330, 0}, {-170, 170, -20}, {1080, 45, 45}};
    for (const Row& r : rows) {
        EXPECT_NEAR(Mathf::DeltaAngle(r.current, r.target), r.expected, 1e-4f)
            << r.current << " -> " << r.target;
    }
}

TEST(Mathf, AngleInterpolation) {
    // The result is not wrapped: the turn from 350 to 10 is +20, and half of it ends at 360, not
    // 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
    // Moves the short way, upwards through 360, and not down from 350 to 10.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The turn left is 20, less than the step of 30, so the target comes back exactly as given:
    // 10, not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, RoundHalfToEven) {
    struct Row {
        float value, expected;
    };
    // Halves go to the even neighbour: 2.5 to 2, but 3.5 to 4. 0.49999997 is the float just below
    // 0.5; adding 0.5 and taking the floor would wrongly give 1, because the sum rounds up to 1.
    // The -0 that -0.5 may round to still equals 0.
    const Row rows[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},   {-0.5f, 0},      {-1.5f, -2},
                        {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Mathf::Round(r.value), r.expected) << r.value;
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    // Floor goes down, to -1, where a plain cast to int would cut towards zero and give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // Ten seconds of frames against a smooth time of 0.3 s, long enough to settle.
    for (int i = 0; i < 600; ++i) {
        // The velocity is passed by reference and carries the motion from one call to the next, so
        // the caller has to keep it between frames.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // Checked on each step, not just at the end: the value never passes the target and never
        // moves backwards.
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // maxSpeed caps the speed.
    value = 0.0f;
    velocity = 0.0f;
    // At 5 units a second, a 0.1 s step may cover at most 0.5 of the 100 to go.
    const float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(next, 5.0f * 0.1f + 1e-4f);
    // A zero step neither moves nor breaks the velocity.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(10.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 10.0f);
    // Dividing zero movement by a zero step would leave NaN here, and NaN would fail this
    // comparison and spoil later calls.
    EXPECT_EQ(velocity, 0.0f);
}

// ---------------------------------------------------------------- vectors

TEST(Vector, ArithmeticAndIndexing) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    EXPECT_EQ(v * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * v, Vector3(2, 4, 6));
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
    // (1,2,3) becomes (2,2,3), and doubling gives (4,4,6).
    v += Vector3(1, 0, 0);
    v *= 2.0f;
    EXPECT_EQ(v, Vector3(4, 4, 6));
    v[1] = 7;
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(v[1], 7.0f);
    EXPECT_EQ(v[2], 6.0f);
    // Indexing is checked and throws past the last component; the cast to void only discards the
    // unused result.
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)Vector2()[2], std::out_of_range);
    EXPECT_EQ(Vector4(1, 2, 3, 4)[3], 4.0f);
    EXPECT_EQ(Vector2(1, 2) * 3.0f, Vector2(3, 6));
    EXPECT_EQ(Vector4(1, 2, 3, 4) - Vector4::One(), Vector4(0, 1, 2, 3));
}

TEST(Vector, DirectionsAndConversions) {
    EXPECT_EQ(Vector3::Forward(), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::Back(), Vector3(0, 0, -1));
    EXPECT_EQ(Vector3::Up(), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Left(), -Vector3::Right());
    EXPECT_EQ(Vector2::Down(), Vector2(0, -1));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 5), Vector3(1, 2, 5));
    EXPECT_EQ(Vector3(1, 2, 3).ToVector2(), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).ToVector3(), Vector3(1, 2, 3));
    // w defaults to 0, which marks a direction: a matrix's translation does not act on it. A point
    // needs w = 1, passed explicitly.
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)).w, 0.0f);
    // Left-handed frame: the usual cross product formula, read with the left-hand rule.
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    // The basis products run in a cycle: Right x Up = Forward, Up x Forward = Right, Forward x
    // Right = Up. Swapping two operands flips the sign.
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
}

TEST(Vector, MagnitudeAndNormalized) {
    EXPECT_EQ(Vector3(3, 4, 0).Magnitude(), 5.0f);
    EXPECT_EQ(Vector3(3, 4, 0).SqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), Vector3(0.6f, 0.8f, 0)));
    // A vector too short to have a reliable direction normalizes to zero instead of being blown up
    // to length 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    // The cutoff goes by length, not by single components: this one is about 7.1e-6 long.
    EXPECT_EQ(Vector3(5e-6f, 5e-6f, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(1e-6f, 1e-6f).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).Normalized(), Vector4::Zero());
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    Vector3 v{0, 0, 2};
    // Normalize changes the vector in place, while Normalized returns a new one.
    v.Normalize();
    EXPECT_EQ(v, Vector3::Forward());
    EXPECT_EQ(Vector2(0, 3).Normalized(), Vector2::Up());
}

TEST(Vector, Helpers) {
    // The difference is (0, 3, 4), so the distance is 5.
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, 2.0f), Vector3(20, 40, 60));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), Vector3(0, 0, 3)));
    // The step of 3 is longer than the distance of 1, so the result is the target and not a point
    // beyond it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 3), Vector3(0, 0, 1));
    // Length 10 cut to 5 halves each component; the shorter vector on the next line comes back
    // unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4)));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 1}, 5), Vector3(0, 1, 1));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    // The axis need not have unit length: dot 8 over squared length 4 is 2, and 2 * (0,2,0) =
    // (0,4,0). ProjectOnPlane returns what is left over, (3,0,5).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    // A zero axis has squared length 0 to divide by; the projection is defined as zero.
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    // v - 2 * dot(v, n) * n: the dot is -1, so 2 is added to y and -1 becomes 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::Up()), Vector2(1, 1));
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Left()), 180.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 1, 0}, Vector3::Right()), 45.0f, 1e-4f);
    // A zero vector has no direction, and its angle to anything is given as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -1}), 90.0f, 1e-4f);
    // Angle has no sign; SignedAngle in 2D counts counterclockwise as positive, and from +x to -y
    // is a clockwise quarter turn.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
}

TEST(Vector, SignedAngleMatchesAngleAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    // Swapping the two vectors changes only the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
    const Vector3 axis = Vector3(1, 2, -1).Normalized();
    // The start vector is laid in the plane perpendicular to the axis; otherwise turning it about
    // that axis by some angle would move it by a smaller one, and the comparison below would fail.
    const Vector3 from = Vector3::ProjectOnPlane({2, 0, 1}, axis);
    // All within -180..180, because a turn of 210 ends in the same place as -150 and could not be
    // read back.
    for (float angle : {-150.0f, -30.0f, 10.0f, 120.0f}) {
        const Vector3 to = Quaternion::AngleAxis(angle, axis) * from;
        EXPECT_NEAR(Vector3::SignedAngle(from, to, axis), angle, 1e-3f) << angle;
    }
}

TEST(Vector, SmoothDampConverges) {
    Vector3 position{0, 0, 0};
    Vector3 velocity;
    const Vector3 target{3, -4, 12};
    for (int i = 0; i < 600; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // The target (3,-4,12) is 13 from the start, so going farther out than 13 at any step
        // would be an overshoot.
        ASSERT_LE(Vector3::Distance(position, Vector3::Zero()), 13.0f + 1e-4f);
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    // maxSpeed limits the first step.
    position = Vector3::Zero();
    velocity = Vector3::Zero();
    position = Vector3::SmoothDamp(position, {100, 0, 0}, velocity, 0.1f, 2.0f, 0.1f);
    // A speed limit of 2 over 0.1 s allows at most 0.2 of the 100 units.
    EXPECT_LE(position.Magnitude(), 2.0f * 0.1f + 1e-4f);
}

// ---------------------------------------------------------------- quaternion conventions

TEST(Quaternion, LeftHandedRotationConventions) {
    // The three quarter turns follow the cycle of the axes: about y, z goes to x; about x, y goes
    // to z; about z, x goes to y. A flipped sign in the product of quaternion and vector breaks
    // them.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Right()) * Vector3::Up(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Forward()) * Vector3::Right(), Vector3::Up()));
    // And the other way round for negative angles.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, Vector3::Up()) * Vector3::Forward(), Vector3::Left()));
    // The axis length does not matter; a zero axis gives the identity.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::AngleAxis(90, Vector3::Up())));
    // Without an axis there is nothing to turn about, and normalizing it would divide by zero.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());
    // Euler's single axes are the same rotations.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
    // An exact comparison: for a turn about one axis both constructors must yield the same
    // components, not merely the same rotation.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0), Quaternion::AngleAxis(90, Vector3::Up()));
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    // pitch first (Up -> Forward), then yaw (Forward -> Right).
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Up(), Vector3::Right()));
    // yaw first (Up stays), then pitch (Up -> Forward).
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Up(), Vector3::Forward()));
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 50, 60);
    const Vector3 v{1, -2, 3};
    // The rule that lets a chain of parent rotations be folded into one quaternion.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    Quaternion c = a;
    c *= b;
    // c *= b puts b on the right, so b acts before the rotation c already held.
    EXPECT_EQ(c, a * b);
}

TEST(Quaternion, EulerOrderIsZThenXThenY) {
    const float x = 25, y = -70, z = 140;
    // Read from right to left: z turns first, then x, then y. The three different angles make any
    // other order give another rotation.
    const Quaternion expected = Quaternion::AngleAxis(y, Vector3::Up()) *
                                Quaternion::AngleAxis(x, Vector3::Right()) *
                                Quaternion::AngleAxis(z, Vector3::Forward());
    EXPECT_TRUE(Near(Quaternion::Euler(x, y, z), expected));
    EXPECT_TRUE(Near(Quaternion::Euler(Vector3(x, y, z)), expected));
}

TEST(Quaternion, EulerRoundTripTable) {
    // Includes x at exactly +90 and -90, where y and z turn about the same line, x just short of
    // that, and angles outside 0..360.
    const Vector3 table[] = {
        {0, 0, 0},       {30, 0, 0},         {0, 45, 0},      {0, 0, 60},   {10, 20, 30},
        {-30, 100, 200}, {80, -170, 45},     {90, 30, 0},     {90, 30, 10}, {-90, 10, 20},
        {89.9f, 10, 20}, {-89.9f, 200, 300}, {270, 0, 0},     {45, 45, 45}, {120, 0, 0},
        {-45, -45, -45}, {359, 1, 181},      {180, 180, 180}, {0, -90, 0},  {720, -720, 361},
    };
    for (const Vector3& e : table) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << testing::PrintToString(e);
            // Strictly below 360: a tiny negative angle plus 360 can round to 360 itself in float,
            // and that has to read as 0.
            EXPECT_LT(back[i], 360.0f) << testing::PrintToString(e);
        }
        // Compares rotations, not angles, because many triples describe the same rotation: {720,
        // -720, 361} turns like {0, 0, 1}.
        EXPECT_TRUE(Near(Quaternion::Euler(back), q))
            << testing::PrintToString(e) << " read back as " << testing::PrintToString(back);
    }
}

TEST(Quaternion, EulerReadbackValues) {
    // Angles read back in 0..360, so -90 returns as 270.
    EXPECT_TRUE(Near(Quaternion::Euler(0, -90, 0).EulerAngles(), Vector3(0, 270, 0), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).EulerAngles(), Vector3(10, 20, 30), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-30, 100, 200).EulerAngles(), Vector3(330, 100, 200), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, -10).EulerAngles(), Vector3(0, 0, 350), 1e-3f));
    EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3::Zero());
    // Gimbal lock: z is read as 0 and y takes y - z (x = +90) or y + z (x = -90).
    EXPECT_TRUE(Near(Quaternion::Euler(90, 30, 0).EulerAngles(), Vector3(90, 30, 0), 1e-3f));
    // y takes 30 - 10 = 20; with x at -90 on the next line it takes 30 + 10 = 40, and x itself
    // reads as 270.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 30, 10).EulerAngles(), Vector3(90, 20, 0), 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-90, 30, 10).EulerAngles(), Vector3(270, 40, 0), 1e-3f));
}

TEST(Quaternion, AngleAxisReadback) {
    // -1 is never a valid result, so the checks show that the output was really written.
    float angle = -1;
    Vector3 axis;
    Quaternion::AngleAxis(73, {1, 2, 3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 73.0f, 1e-4f);
    // The axis comes back with unit length, whatever length was passed in.
    EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).Normalized()));
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // The identity has no axis of its own; Right is the fixed answer, so the caller still gets a
    // usable unit vector.
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Right()), Quaternion::AngleAxis(90, Vector3::Up())));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Back()), Quaternion::AngleAxis(180, Vector3::Up())));
    // A zero direction cannot be looked along and gives the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());

    const Vector3 forward{1, 2, -3};
    // Deliberately not perpendicular to forward (their dot is 0.3 + 2 - 0.6 = 1.7), so
    // LookRotation has to correct it. Forward is kept exactly and up gives way.
    const Vector3 up{0.3f, 1, 0.2f};
    const Quaternion q = Quaternion::LookRotation(forward, up);
    EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized()));
    // Up stays in the plane of forward and up, on up's side; right is perpendicular to both.
    const Vector3 qUp = q * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(qUp, forward), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(qUp, up), 0.0f);
    // The order of the operands matters: up x forward is right in this frame, and the reverse
    // would be left.
    EXPECT_TRUE(Near(q * Vector3::Right(), Vector3::Cross(up, forward).Normalized()));
    EXPECT_NEAR(Vector3::Dot(Vector3::Cross(forward, up), q * Vector3::Up()), 0.0f, 1e-5f);

    // Up parallel to forward: still looks along forward.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(Quaternion, FromToRotation) {
    const Vector3 from{1, 2, 3};
    const Vector3 to{-2, 0.5f, 1};
    // Both vectors are normalized for the comparison because the rotation carries direction only,
    // not the change of length.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(from, to) * from.Normalized(), to.Normalized()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()),
                     Quaternion::AngleAxis(90, Vector3::Up())));
    // Opposite directions have a zero cross product and so no single axis. Only where the vector
    // ends up is checked, as any perpendicular axis would do.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
                     Vector3::Back()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Right(), Vector3::Left()) * Vector3::Right(),
                     Vector3::Left()));
    // Parallel vectors of different lengths need no turn at all.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(from, from * 3.0f), Quaternion::Identity()));
}

TEST(Quaternion, InverseDotAngle) {
    const Quaternion q = Quaternion::Euler(12, -34, 56);
    // Checked from both sides, since composition depends on order and an inverse has to cancel on
    // the left and on the right.
    EXPECT_TRUE(Near(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * q, Quaternion::Identity()));
    const Vector3 v{3, -1, 2};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up())), 90.0f,
                1e-4f);
    // 270 degrees one way is 90 the other, and Angle reports the smaller turn.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(270, Vector3::Up())), 90.0f,
                1e-4f);
    // A small angle is the hard case: the dot of the two is about cos(0.25°) = 0.99999, where an
    // arccosine in float loses most of its digits. The tolerance of 1e-4 degrees leaves no room
    // for that.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(0.5f, {1, 1, 0}) * q), 0.5f, 1e-4f);
    // Negated components are the same rotation, so the angle must be exactly 0.
    EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    scaled.Normalize();
    EXPECT_TRUE(Near(scaled, q));
    // Four zeros have no length to divide by and normalize to the identity, which is still a
    // usable rotation.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(Quaternion, SlerpLerpRotateTowards) {
    const Quaternion id = Quaternion::Identity();
    const Quaternion quarter = Quaternion::AngleAxis(90, Vector3::Up());
    EXPECT_TRUE(Near(Quaternion::Slerp(id, quarter, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(Near(Quaternion::Slerp(id, quarter, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up())));
    EXPECT_TRUE(Near(Quaternion::Slerp(id, quarter, 0.0f), id));
    // t is limited to 1, so the result stops at the end rotation; SlerpUnclamped goes on, and 2 *
    // 90 gives 180.
    EXPECT_TRUE(Near(Quaternion::Slerp(id, quarter, 2.0f), quarter));
    EXPECT_TRUE(
        Near(Quaternion::SlerpUnclamped(id, quarter, 2.0f), Quaternion::AngleAxis(180, Vector3::Up())));
    // Shortest path: 270 degrees one way is 90 the other.
    EXPECT_TRUE(Near(Quaternion::Slerp(id, Quaternion::AngleAxis(270, Vector3::Up()), 0.5f),
                     Quaternion::AngleAxis(-45, Vector3::Up())));
    // Halfway, the normalized Lerp meets Slerp by symmetry, which is why 0.5 can be compared with
    // an exact 45 degrees.
    EXPECT_TRUE(Near(Quaternion::Lerp(id, quarter, 0.5f), Quaternion::AngleAxis(45, Vector3::Up())));
    EXPECT_TRUE(Near(Quaternion::Lerp(id, quarter, 5.0f), quarter));
    // Lerp also takes the shorter way round; without flipping one quaternion's sign it would head
    // for +135.
    EXPECT_TRUE(Near(Quaternion::Lerp(id, Quaternion::AngleAxis(270, Vector3::Up()), 0.5f),
                     Quaternion::AngleAxis(-45, Vector3::Up())));
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(50, -60, 70);
    const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
    // The middle of two general rotations has no handy closed form to write down, so the test asks
    // for equal angles to both ends instead.
    EXPECT_NEAR(Quaternion::Angle(a, mid), Quaternion::Angle(mid, b), 1e-3f);

    // The step is in degrees: 30 of the 90 are covered.
    EXPECT_TRUE(Near(Quaternion::RotateTowards(id, quarter, 30), Quaternion::AngleAxis(30, Vector3::Up())));
    // When the step reaches the target, the target itself is returned, so an exact comparison
    // holds and a caller can test for arrival.
    EXPECT_EQ(Quaternion::RotateTowards(id, quarter, 120), quarter);
    // No angle is left here, so dividing the step by the angle would divide by zero.
    EXPECT_EQ(Quaternion::RotateTowards(quarter, quarter, 5), quarter);
}

// ---------------------------------------------------------------- matrices

TEST(Matrix4x4, ColumnMajorStorage) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Columns are stored one after another, so the translation, column 3, fills elements 12 to 14.
    // OpenGL expects this layout.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    // The call operator takes row first and then column, the other way round from the storage
    // order: (0, 3) is element 3*4 + 0.
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_EQ(t(3, 0), 0.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(t.MultiplyPoint3x4({1, 1, 1}), Vector3(2, 3, 4));
    // A direction ignores the translation; only points are moved by it.
    EXPECT_EQ(t.MultiplyVector({1, 1, 1}), Vector3(1, 1, 1));
    EXPECT_THROW((void)t(4, 0), std::out_of_range);

    Matrix4x4 a;
    a(1, 2) = 5.0f;
    // Row 1, column 2 lies at 2*4 + 1 = 9, and transposing moves it to row 2, column 1.
    EXPECT_EQ(a.m[2 * 4 + 1], 5.0f);
    EXPECT_EQ(a.Transpose()(2, 1), 5.0f);
    EXPECT_EQ(a.Transpose().Transpose(), a);
}

TEST(Matrix4x4, ProductOrderAndRotation) {
    const Matrix4x4 t = Matrix4x4::Translate({10, 0, 0});
    const Matrix4x4 s = Matrix4x4::Scale({2, 2, 2});
    // t * s scales first, then translates.
    EXPECT_EQ((t * s).MultiplyPoint3x4({1, 0, 0}), Vector3(12, 0, 0));
    EXPECT_EQ((s * t).MultiplyPoint3x4({1, 0, 0}), Vector3(22, 0, 0));
    const Quaternion q = Quaternion::Euler(30, 60, -20);
    const Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Matrix4x4::Rotate(q).MultiplyVector(v), q * v));
    EXPECT_TRUE(
        Near(Matrix4x4::Rotate(Quaternion::AngleAxis(90, Vector3::Up())).MultiplyVector(Vector3::Forward()),
             Vector3::Right()));
    const Vector4 h = Matrix4x4::Rotate(q) * Vector4(v, 1);
    EXPECT_TRUE(Near(h.ToVector3(), q * v));
    // A rotation leaves w alone, so a point stays a point without a division.
    EXPECT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, TRSInverseAndDeterminant) {
    const Vector3 t{1, -2, 3};
    const Quaternion r = Quaternion::Euler(20, -45, 70);
    const Vector3 s{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    // The point is scaled first, then rotated, then moved; the uneven scale makes any other order
    // of scale and rotation show.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 1, 1}), t + r * Vector3::Scale(s, {1, 1, 1})));
    EXPECT_TRUE(Near(m, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
    EXPECT_TRUE(Near(m.Inverse() * m, Matrix4x4::Identity()));
    EXPECT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity()));
    // The product of the scales, 2 * 0.5 * 3 = 3; rotation and translation contribute a factor of
    // 1.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-5f);
    // A scale of 0 cannot be undone, and the inverse is reported as the zero matrix rather than by
    // an exception.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
    EXPECT_EQ(Matrix4x4::Zero().Determinant(), 0.0f);

    EXPECT_TRUE(Near(m.GetPosition(), t));
    EXPECT_TRUE(Near(m.GetRotation(), r));
    EXPECT_TRUE(Near(m.GetLossyScale(), s));
    // A mirrored matrix does not tell which axis was flipped, so the parts may differ from those
    // passed in. The test therefore rebuilds the matrix from them and compares the whole.
    const Matrix4x4 mirrored = Matrix4x4::TRS(t, r, {-2, 1, 1});
    EXPECT_TRUE(Near(Matrix4x4::TRS(mirrored.GetPosition(), mirrored.GetRotation(), mirrored.GetLossyScale()),
                     mirrored));
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToMinusOneAndOne) {
    const float fov = 60.0f, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    // The projection looks down -z, so the near plane lies at z = -n, although n itself is passed
    // as a positive distance.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -f}).z, 1.0f, 1e-4f);
    // Half the view height at distance 1. Multiplied by a distance, and by the aspect for x, it
    // gives the corner of the view there, which must land on 1 or -1.
    const float halfH = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(p.MultiplyPoint({halfH * aspect * n, halfH * n, -n}), Vector3(1, 1, -1), 1e-4f));
    EXPECT_TRUE(
        Near(p.MultiplyPoint({-halfH * aspect * 10, -halfH * 10, -10}).ToVector2(), Vector2(-1, -1), 1e-4f));
    // The clip w is the distance in front of the camera.
    EXPECT_NEAR((p * Vector4(0, 0, -5, 1)).w, 5.0f, 1e-5f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
    // Near and far are distances again: the box runs from z = -0.5 to z = -100.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, -0.5f}), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, -100}), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(Matrix4x4::Ortho(0, 800, 0, 600, -1, 1).MultiplyPoint({400, 300, 0}), Vector3(0, 0, 0)));
}

TEST(Matrix4x4, LookAtCameraToClip) {
    const Vector3 eye{5, 3, -10};
    const Vector3 target{1, 0, 2};
    const Matrix4x4 cameraToWorld = Matrix4x4::LookAt(eye, target, Vector3::Up());
    // LookAt returns the camera's place in the world and not a view matrix, so its position is the
    // eye itself.
    EXPECT_TRUE(Near(cameraToWorld.GetPosition(), eye));
    EXPECT_TRUE(Near(cameraToWorld.MultiplyVector(Vector3::Forward()), (target - eye).Normalized()));
    // The documented view matrix puts the target straight ahead, in the middle of the screen.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
    const Vector3 inView = view.MultiplyPoint3x4(target);
    // target - eye is (-4, -3, 12), 13 long, so the target lies at z = -13 in view space.
    EXPECT_NEAR(inView.z, -Vector3::Distance(eye, target), 1e-4f);
    const Vector3 ndc = (Matrix4x4::Perspective(60, 1.5f, 0.1f, 100) * view).MultiplyPoint(target);
    EXPECT_TRUE(Near(ndc.ToVector2(), Vector2::Zero(), 1e-5f));
    // A distance of 13 is between near 0.1 and far 100, so the depth falls strictly inside the
    // clip range.
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // A point to the camera's right lands on the right of the screen.
    const Vector3 right = target + cameraToWorld.MultiplyVector(Vector3::Right());
    EXPECT_GT((Matrix4x4::Perspective(60, 1.5f, 0.1f, 100) * view).MultiplyPoint(right).x, 0.0f);
}

// ---------------------------------------------------------------- colors

TEST(Color, Color32ConversionRounds) {
    // 0.5 * 255 = 127.5 goes to the even 128, and 0.25 * 255 = 63.75 goes to 64.
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f).ToColor32(), Color32(128, 64, 255, 255));
    // Channels are limited to 0..1 before they become bytes, so 2.0 and -1.0 do not wrap around.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.0f, 0.5f).ToColor32(), Color32(255, 0, 0, 128));
    // Exact halves round to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
    EXPECT_EQ(Color(0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f, 3.5f / 255.0f).ToColor32(),
              Color32(0, 2, 2, 4));
    EXPECT_EQ(Color32::FromColor(Color::White()), Color32(255, 255, 255, 255));
    EXPECT_EQ(Color32(255, 0, 51, 0).ToColor(), Color(1.0f, 0.0f, 0.2f, 0.0f));
    EXPECT_EQ(Color::FromBytes(0, 255, 0), Color::Green());
    EXPECT_EQ(Color::FromColor32(Color32(0, 0, 255)), Color::Blue());
    // Runs through all byte values: going to float and back must return the same byte, or repeated
    // conversion would slowly shift a color.
    for (int i = 0; i <= 255; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 c{b, static_cast<std::uint8_t>(255 - i), b, static_cast<std::uint8_t>(i / 2)};
        ASSERT_EQ(c.ToColor().ToColor32(), c) << i;
    }
}

TEST(Color, Color32EqualityAndLerp) {
    EXPECT_EQ(Color32(1, 2, 3, 4), Color32(1, 2, 3, 4));
    EXPECT_NE(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5));
    EXPECT_NE(Color32(1, 2, 3, 4), Color32(0, 2, 3, 4));
    // Alpha is 127.5 here and rounds to the even 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 10, 255}, 0.5f), Color32(100, 50, 5, 128));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 10, 255}, 3.0f), Color32(200, 100, 10, 255));
    // 100 + 2 * 100 = 300 is held at 255; cast straight to a byte it would wrap to 44.
    EXPECT_EQ(Color32::LerpUnclamped({100, 100, 100, 100}, {200, 200, 200, 200}, 2.0f),
              Color32(255, 255, 255, 255));
}

TEST(Color, OperatorsAndHelpers) {
    EXPECT_EQ(Color::Gray(), Color::Grey());
    EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Clear().a, 0.0f);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) + Color(0.25f, 0, 0, 0), Color(0.75f, 0.5f, 0.5f, 1));
    // Arithmetic acts on alpha like on the other channels: 1 - 0.5 leaves 0.5.
    EXPECT_EQ(Color::White() - Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) * Color(0.5f, 0.5f, 1, 1), Color(0.5f, 0.25f, 0.5f, 1));
    // Nothing is limited here, so red and alpha reach 2; limiting happens on conversion to bytes.
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) * 2.0f, Color(2, 1, 1, 2));
    EXPECT_EQ(2.0f * Color(1, 0.5f, 0.5f, 1), Color(2, 1, 1, 2));
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) / 2.0f, Color(0.5f, 0.25f, 0.25f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 7.0f), Color::White());
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f, 1), 2.0f), Color(1, 1, 1, 1));
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
    // Red's weight in the brightness sum; white comes to 1, so the weights add up to 1.
    EXPECT_NEAR(Color::Red().Grayscale(), 0.299f, 1e-6f);
    EXPECT_TRUE(Near(Color(0.1f, 0.2f, 0.3f), Color(0.100001f, 0.2f, 0.3f)));

    // Gray is included because it has no hue: its saturation is 0, so whatever hue is reported
    // must still lead back to the same gray.
    const Color samples[] = {
        Color::Red(), Color::Green(), Color::Blue(), Color(0.2f, 0.6f, 0.4f), Color(0.9f, 0.1f, 0.7f),
        Color::Gray()};
    for (const Color& c : samples) {
        float h = 0, s = 0, v = 0;
        Color::RGBToHSV(c, h, s, v);
        EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c)) << h << " " << s << " " << v;
    }
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(Color::Blue(), h, s, v);
    // Hue is given in 0..1 rather than degrees: blue at 240 is 240 / 360 = 2/3.
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
}

// ---------------------------------------------------------------- Rect and Bounds

TEST(Rect, ContainsMinInclusiveMaxExclusive) {
    const Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.999f, 4.999f}));
    // The upper edges do not belong to the rectangle, so a point on the border of two neighbours
    // falls in just one of them.
    EXPECT_FALSE(r.Contains({10, 0}));
    EXPECT_FALSE(r.Contains({0, 5}));
    EXPECT_FALSE(r.Contains({-0.001f, 2}));
    EXPECT_EQ(r.XMin(), 0.0f);
    EXPECT_EQ(r.XMax(), 10.0f);
    EXPECT_EQ(r.YMax(), 5.0f);
    EXPECT_EQ(r.Center(), Vector2(5, 2.5f));
    EXPECT_EQ(r.Size(), Vector2(10, 5));
    EXPECT_EQ(r.Position(), Vector2(0, 0));
    // Takes corners and stores a size: from (1,2) to (4,6) is 3 wide and 4 high.
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)), Rect(1, 2, 3, 4));
}

TEST(Rect, Overlaps) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5})); // touching edge
    // This one spans y from -5 to 0 and touches along the bottom edge, which is not an overlap.
    EXPECT_FALSE(r.Overlaps({0, -5, 5, 5}));
    EXPECT_FALSE(r.Overlaps({20, 20, 1, 1}));
}

TEST(Bounds, EncapsulateAndQueries) {
    // The second argument is the full size, while the stored extents are half of it.
    Bounds b{Vector3::Zero(), {2, 2, 2}};
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
    EXPECT_EQ(b.Size(), Vector3(2, 2, 2));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(1, 1, 1));
    // x now runs from -1 to 3, so the center moves to 1 and the half-width grows to 2; y and z
    // stay.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.extents, Vector3(2, 1, 1));
    b.Encapsulate(Vector3(0, 0, 0)); // inside: unchanged
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // This box covers y from 4 to 6, so only the top rises, to 6.
    b.Encapsulate(Bounds{{0, 5, 0}, {2, 2, 2}});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 6, 1));

    Bounds c;
    c.SetMinMax({0, 0, 0}, {4, 2, 2});
    EXPECT_EQ(c.center, Vector3(2, 1, 1));
    EXPECT_TRUE(c.Contains({4, 2, 2})); // faces included
    EXPECT_TRUE(c.Contains({1, 1, 1}));
    EXPECT_FALSE(c.Contains({4.01f, 1, 1}));
    // Unlike Rect, the faces belong to the box, so boxes that only touch do intersect.
    EXPECT_TRUE(c.Intersects(Bounds::FromMinMax({4, 0, 0}, {5, 1, 1}))); // touching
    EXPECT_FALSE(c.Intersects(Bounds::FromMinMax({4.5f, 0, 0}, {5, 1, 1})));
    // Each axis is limited to the box by itself: 10 to 4, 1 stays, -3 to 0.
    EXPECT_EQ(c.ClosestPoint({10, 1, -3}), Vector3(4, 1, 0));
    EXPECT_EQ(c.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
    // The point is 3 away in x and 4 in z: 9 + 16 = 25, with no root taken.
    EXPECT_EQ(c.SqrDistance({7, 1, -4}), 25.0f);
    EXPECT_EQ(c.SqrDistance({1, 1, 1}), 0.0f);
    // The amount is added to the full size, 1 on each side, so (4,2,2) becomes (6,4,4) around the
    // same center.
    c.Expand(2.0f);
    EXPECT_EQ(c.Size(), Vector3(6, 4, 4));
    EXPECT_EQ(c.center, Vector3(2, 1, 1));
}

} // namespace
