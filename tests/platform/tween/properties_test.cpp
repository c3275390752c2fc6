// What each kind of tween writes, the ease curves, and the typing of texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/tween/TypedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/tween/TweenTest.h"

using namespace engine;
using tweentest::TweenTest;

// Runs tweens on real objects for a fixed number of frames and then reads the property each one
// should have written; the ease and typing tests call their functions directly, without an engine.
// In the frame tests a tween is made first, the first frame starts it at time zero, and each later
// frame advances it by 1/60 s. That is why frame counts are written as 1 + n: 1 + 12 frames play
// 0.2 s. This first test sends every kind of transform tween through one loop, each on a fresh
// child of a moved parent.
TEST_F(TweenTest, TransformTweensReachTheirEndValues) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        std::function<bool(const Transform&)> reached;
    };
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    const Case cases[] = {
        {"Move (world, under a moved parent)",
         [](Transform& t) {
             return Tweens::Move(t, {1, 2, 3}, 0.2f);
         },
         [](const Transform& t) {
             // With the parent at x = 10, world (1, 2, 3) is local (-9, 2, 3). A tween that wrote
             // the target as a local position would end at world x = 11 and fail here.
             return Approximately(t.Position(), {1, 2, 3});
         }},
        {"MoveLocal",
         [](Transform& t) {
             return Tweens::MoveLocal(t, {1, 2, 3}, 0.2f);
         },
         [](const Transform& t) { return t.LocalPosition() == Vector3(1, 2, 3); }},
        {"MoveLocalY keeps x and z", [](Transform& t) { return Tweens::MoveLocalY(t, 7, 0.2f); },
         [](const Transform& t) { return t.LocalPosition() == Vector3(4, 7, 6); }},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, -1, 0.2f); },
         [](const Transform& t) { return Mathf::Abs(t.Position().z + 1) < 1e-5f; }},
        {"Rotate", [&](Transform& t) { return Tweens::Rotate(t, turned, 0.2f); },
         [&](const Transform& t) { return Approximately(t.Rotation(), turned, 1e-4f); }},
        {"RotateLocal", [&](Transform& t) { return Tweens::RotateLocal(t, turned, 0.2f); },
         [&](const Transform& t) { return Approximately(t.LocalRotation(), turned, 1e-4f); }},
        {"RotateLocal Euler", [](Transform& t) { return Tweens::RotateLocal(t, Vector3(30, 40, 50), 0.2f); },
         [](const Transform& t) {
             // Rotations are compared, not angles, because different Euler triples can describe
             // the same rotation.
             return Approximately(t.LocalRotation(), Quaternion::Euler(30, 40, 50), 1e-4f);
         }},
        {"Scale",
         [](Transform& t) {
             return Tweens::Scale(t, {1, 2, 3}, 0.2f);
         },
         [](const Transform& t) { return t.LocalScale() == Vector3(1, 2, 3); }},
        {"Scale uniform", [](Transform& t) { return Tweens::Scale(t, 0.0f, 0.2f); },
         [](const Transform& t) { return t.LocalScale() == Vector3::Zero(); }},
        {"ScaleX keeps y and z", [](Transform& t) { return Tweens::ScaleX(t, 3, 0.2f); },
         [](const Transform& t) { return t.LocalScale() == Vector3(3, 1, 1); }},
    };
    for (const Case& c : cases) {
        GameObject& parent = GameObject::Create("parent");
        parent.GetTransform().SetPosition({10, 0, 0});
        Transform& t = GameObject::Create("t", parent.GetTransform()).GetTransform();
        // Three different non-zero values, so a per-axis tween that disturbs another axis shows
        // up: MoveLocalY to 7 must give exactly (4, 7, 6).
        t.SetLocalPosition({4, 5, 6});
        Tween tween = c.make(t);
        Frames(1 + 12);
        EXPECT_FALSE(tween.IsActive()) << c.name;
        EXPECT_TRUE(c.reached(t)) << c.name;
    }
}

TEST_F(TweenTest, PerAxisTweensLeaveTheOtherAxesToWhoeverMovesThem) {
    Transform& t = GameObject::Create("t").GetTransform();
    // The y tween ends after 15 frames and the x tween goes on for 15 more. If the x tween wrote
    // back a whole position remembered from its start, y would not stay at 7.
    Tweens::MoveX(t, 5, 0.5f);
    Tweens::MoveY(t, 7, 0.25f);
    Frames(1 + 30);
    EXPECT_TRUE(Approximately(t.Position(), {5, 7, 0}));

    RectTransform& rect = static_cast<RectTransform&>(GameObject::CreateUI("ui").GetTransform());
    rect.SetAnchoredPosition({1, 2});
    Tweens::MoveAnchoredX(rect, 10, 0.25f);
    Frames(1 + 15);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(10, 2));
    // Starts from the (10, 2) left by the finished x tween and drives both axes.
    Tweens::MoveAnchored(rect, {5, 6}, 0.25f);
    Frames(1 + 15);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, 6));
}

TEST_F(TweenTest, EulerTweensTurnTheShortWayOrBeyondAFullTurn) {
    Transform& t = GameObject::Create("t").GetTransform();
    t.SetEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is +20 degrees, so half of it after 0.5 s is 360, the identity.
    // Going the long way round would stand at 180 instead.
    Tweens::Rotate(t, Vector3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frames(1 + 30);
    EXPECT_TRUE(Approximately(t.Rotation(), Quaternion::Identity(), 1e-4f)) << "350 to 10 passes through 0";

    Transform& spinner = GameObject::Create("spinner").GetTransform();
    // FastBeyond360 keeps the full 720 degrees, where the short way would be no turn at all. After
    // 15 of 60 frames a quarter is done: 180 degrees.
    Tweens::Rotate(spinner, Vector3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(1 + 15);
    EXPECT_NEAR(spinner.EulerAngles().y, 180, 1e-2);

    // Constant spinning: 180 degrees each 5 s for ever.
    Transform& coin = GameObject::Create("coin").GetTransform();
    // An incremental loop begins where the previous one ended. 7.5 s is one and a half loops, so
    // the angle is 180 + 90 = 270; loops that restarted would show 90.
    Tween spin = Tweens::RotateLocal(coin, Vector3(0, 180, 0), 5.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    Frames(1 + 450); // 7.5 s
    EXPECT_NEAR(coin.LocalEulerAngles().y, 270, 1e-2);
    EXPECT_EQ(spin.CompletedLoops(), 1);
}

TEST_F(TweenTest, GraphicMaterialAndCameraTweensWriteTheirProperty) {
    GameObject& go = GameObject::CreateUI("visuals");
    Image& image = go.AddComponent<Image>();
    Text& text = GameObject::CreateUI("label").AddComponent<Text>();
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
    auto material = std::make_shared<Material>(ShaderKind::Particle);
    material->SetColor("_TintColor", Color(1, 1, 1, 1));
    material->SetFloat("_HoleRadius", 1.5f);
    text.SetColor({0.2f, 0.3f, 0.4f, 1});

    Tweens::Color(image, Color(1, 0, 0, 0.5f), 0.25f);
    Tweens::Fade(text, 0, 0.25f);
    Tweens::FieldOfView(camera, 40, 0.25f);
    Tweens::Color(material, Color(0, 1, 0, 1), 0.25f, "_TintColor");
    // Runs on the same material as the "_TintColor" tween, so the two colors must stay separate.
    // GetColor() without a name reads this one back below.
    Tweens::Fade(material, 0.25f, 0.25f); // "_Color"
    Tweens::Float(material, "_HoleRadius", 3, 0.25f);
    // All six tweens last 0.25 s and end on this last frame. Most checks below use exact equality,
    // so a finished tween has to land on its end value, not close to it.
    Frames(1 + 15);

    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(text.GetColor(), Color(0.2f, 0.3f, 0.4f, 0)) << "a fade changes only the alpha";
    EXPECT_EQ(camera.fieldOfView, 40);
    EXPECT_EQ(material->GetColor("_TintColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(material->GetColor().a, 0.25f);
    EXPECT_EQ(material->GetFloat("_HoleRadius"), 3);
}

TEST_F(TweenTest, TextTweensTypeTheTextOutKeepingTagsWhole) {
    RichText& label = GameObject::CreateUI("label").AddComponent<RichText>();
    label.SetText("");
    // Progress counts visible characters, 11 here, and the count is rounded to the nearest: 0.45 *
    // 11 = 4.95 shows 5, and 0.8 * 11 = 8.8 shows 9. A tag opened within the shown part is closed
    // again, so the markup is balanced on each checked frame.
    Tweens::Text(label, "Hello <b>world</b>", 1.0f).SetEase(Ease::Linear);
    Frames(1 + 27); // 0.45 of 11 characters
    EXPECT_EQ(label.GetText(), "Hello");
    Frames(21); // 0.8
    EXPECT_EQ(label.GetText(), "Hello <b>wor</b>");
    Frames(12);
    EXPECT_EQ(label.GetText(), "Hello <b>world</b>");
}

TEST_F(TweenTest, FloatTweensReadTheirStartWhenTheyStartPlaying) {
    float value = 1;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    value = 2;
    // Ten frames are 0.167 s, still inside the 0.25 s delay.
    Frames(1 + 10);
    EXPECT_EQ(value, 2) << "nothing is written during the delay";
    value = 4; // the start value is read when the delay ends
    // 30 frames are 0.5 s in total, of which 0.25 s is play: half way from 4 to 10 is 7. A start
    // read at creation would give 5.5, and one read during the delay 6.
    Frames(20);
    EXPECT_NEAR(value, 7, 1e-3);
}

TEST_F(TweenTest, MissingTargetsMakeNoTween) {
    GameObject& go = GameObject::Create("gone");
    Transform& t = go.GetTransform();
    DestroyImmediate(go);
    EXPECT_FALSE(Tweens::Move(t, {1, 1, 1}, 1).IsActive()); // its memory stays until the frame ends
    EXPECT_FALSE(Tweens::Fade(MaterialPtr{}, 0, 1).IsActive());
    // Without a setter there is nowhere to write the value, so this is refused like a missing
    // target.
    EXPECT_FALSE(Tweens::Float(0.0f, 1.0f, 1.0f, nullptr).IsActive());
    // Target types above the engine must bring an accessor that can both read and write.
    GameObject& label = GameObject::CreateUI("label");
    // Static, because the tween description takes only a pointer to the accessor. It can read but
    // has no write function.
    static constexpr TweenAccessor kReadOnly{.read = [](const TweenSubject&, float*) {}};
    for (const TweenProperty property : {TweenProperty::Custom, TweenProperty::Text}) {
        EXPECT_FALSE(Tweens::Create({.property = property, .target = label.Id(), .duration = 1}).IsActive());
        EXPECT_FALSE(Tweens::Create(
                         {.property = property, .target = label.Id(), .accessor = &kReadOnly, .duration = 1})
                         .IsActive());
    }
    // Three refusals above the loop, plus two for each of the two properties: 3 + 2 * 2 = 7.
    EXPECT_EQ(log.Count("no tween was made", LogLevel::Error), 7u);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndIsNamed) {
    // Walks the enum by number, so the values from 0 to EaseCount - 1 must be contiguous, and a
    // curve added within that range is tested without a change here.
    for (int i = 0; i < EaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6) << EaseName(ease);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6) << EaseName(ease);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // The lookup is case sensitive, and an unknown name gives an empty optional.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}

TEST(Ease, CurvesHaveTheirStandardShapes) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InCirc at
    // 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InBounce at 0.5 is 1 - OutBounce at 0.5 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710677f},   {Ease::InOutSine, 0.25f, 0.14644662f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},     {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},          {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease) << " " << c.t;
    // The peak is sampled in steps of 0.01, so the check below allows a tolerance of 0.01 as well.
    float peak = 0;
    for (float t = 0; t <= 1; t += 0.01f)
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
    EXPECT_NEAR(peak, 1.1f, 0.01f) << "OutBack overshoots by about 10%";
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0) << "InBack pulls back first";
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1) << "OutElastic rings past the end";
}

TEST(TypedText, ShowsThePrefixOfTheTargetThenTheRestOfTheStartText) {
    struct Case {
        const char* from;
        const char* to;
        float progress;
        bool rich;
        const char* expected;
    };
    // Progress times the visible length of the target gives n typed characters; the start text
    // follows without its first n. "wxyz!" to "ab" at 0.5 types one, "a", and keeps "xyz!". Tags
    // do not count when rich is true, and those of the start text survive: "ab" over "<b>bold</b>"
    // leaves "<b>ld</b>". When rich is false, "<b>ab</b>" has nine characters, so 3/9 shows "<b>".
    const Case cases[] = {
        {"", "abcd", 0.5f, true, "ab"},
        {"", "abcd", 0.0f, true, ""},
        {"", "abcd", 1.0f, true, "abcd"},
        {"wxyz!", "ab", 0.5f, true, "axyz!"},
        {"", "<color=#ff0000>red</color> sky", 1.0f / 6, true, "<color=#ff0000>r</color>"},
        {"", "<color=#ff0000>red</color> sky", 3.0f / 7, true, "<color=#ff0000>red</color>"},
        {"<b>bold</b> text", "", 0.5f, true, "<b>bold</b> text"},
        {"<b>bold</b>", "ab", 1.0f, true, "ab<b>ld</b>"},
        {"", "<b>ab</b>", 3.0f / 9, false, "<b>"},
        {"", "h\xC3\xA9llo", 0.4f, true, "h\xC3\xA9"}, // characters, not bytes
        {"", "a < b", 0.6f, true, "a <"},              // not a tag: typed like any character
    };
    std::string out;
    for (const Case& c : cases) {
        // The same string serves every case, so TypeText has to replace its content, not append to
        // it.
        TypeText(out, c.from, c.to, c.progress, c.rich);
        EXPECT_EQ(out, c.expected) << c.from << " -> " << c.to << " at " << c.progress;
    }
    EXPECT_EQ(VisibleLength("<size=40>ab</size>c", true), 3u);
}
