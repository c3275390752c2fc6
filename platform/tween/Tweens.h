// Tweens: one-line tweens for game code, on the current runtime's tween engine.
//
//   Tweens::Move(transform, {0, 1, 0}, 0.4f).SetEase(Ease::OutQuad).OnComplete(done);
//   Tween s = Tweens::NewSequence();
//   s.Append(Tweens::Fade(image, 0, 0.5f)).AppendInterval(0.2f).AppendCallback(next);
//   Tweens::Float(1, 0.5f, 0.4f, [](float v) { Time::SetTimeScale(v); });
//
// Every tween starts by itself on the next tween update and is killed when it completes (see
// TweenEngine.h for the timing rule). Start values are read when a tween starts playing; end
// values are fixed when it is made. Targets are weak: a tween whose target is destroyed dies
// without completing. Without a tween engine in the current runtime every call logs an error
// and returns an empty handle.
//
// Notes:
//  - Euler rotations (Rotate with a vector) turn the shortest way per axis by default; with
//    RotateMode::FastBeyond360 and incremental loops they spin without end.
//  - Material tweens act on the shared material (every renderer using it sees the change).
//  - A typing tween (Text) allocates when the label's text grows past its small-string size.
//  - The overloads for UI graphics, labels, cameras and materials are defined by the folders
//    that own those types (platform/ui, platform/render) on top of TweenAccessor, so the tween
//    engine itself depends on core alone; they link with the target's own library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace engine {

class Object;
class Transform;
class RectTransform;
class Graphic;
class TextBase;
class Camera;
class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Tweens {
public:
    // ---- transforms (durations in seconds) ----
    /// World position.
    static Tween Move(Transform& target, Vector3 end, float duration);
    static Tween MoveX(Transform& target, float end, float duration);
    static Tween MoveY(Transform& target, float end, float duration);
    static Tween MoveZ(Transform& target, float end, float duration);
    /// Local position.
    static Tween MoveLocal(Transform& target, Vector3 end, float duration);
    static Tween MoveLocalX(Transform& target, float end, float duration);
    static Tween MoveLocalY(Transform& target, float end, float duration);
    static Tween MoveLocalZ(Transform& target, float end, float duration);
    /// Anchored position of a UI rectangle.
    static Tween MoveAnchored(RectTransform& target, Vector2 end, float duration);
    static Tween MoveAnchoredX(RectTransform& target, float end, float duration);
    static Tween MoveAnchoredY(RectTransform& target, float end, float duration);
    /// World rotation along the shortest arc.
    static Tween Rotate(Transform& target, Quaternion end, float duration);
    /// World Euler angles, degrees.
    static Tween Rotate(Transform& target, Vector3 endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform& target, Quaternion end, float duration);
    static Tween RotateLocal(Transform& target, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    /// Local scale.
    static Tween Scale(Transform& target, Vector3 end, float duration);
    static Tween Scale(Transform& target, float end, float duration);
    static Tween ScaleX(Transform& target, float end, float duration);
    static Tween ScaleY(Transform& target, float end, float duration);
    static Tween ScaleZ(Transform& target, float end, float duration);

    // ---- UI graphics (Image, Text, RichText) ----
    static Tween Color(Graphic& target, engine::Color end, float duration);
    /// The alpha of the graphic's colour.
    static Tween Fade(Graphic& target, float end, float duration);
    /// Types the label's text out towards `text` (rich-text tags kept whole when `richText`).
    static Tween Text(TextBase& target, std::string text, float duration, bool richText = true);

    // ---- materials (held until the tween dies) ----
    static Tween Color(MaterialPtr target, engine::Color end, float duration,
                       std::string_view property = "_Color");
    static Tween Fade(MaterialPtr target, float end, float duration, std::string_view property = "_Color");
    static Tween Float(MaterialPtr target, std::string_view property, float end, float duration);

    // ---- camera ----
    /// Vertical field of view, degrees.
    static Tween FieldOfView(Camera& target, float end, float duration);

    // ---- any float ----
    /// From getter()'s value when it starts to `end`, each value passed to `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    /// From `from` to `to`, each value passed to `setter`.
    static Tween Float(float from, float to, float duration, std::function<void(float)> setter);

    /// A new, empty sequence.
    static Tween NewSequence();

    /// A tween from a full definition (what the overloads above and target folders fill in).
    static Tween Create(TweenDef def);

    // ---- all tweens ----
    static void PauseAll();
    static void PlayAll();
    static void KillAll(bool complete = false);
    /// Kills every tween of `target` (completing them first when `complete`); returns how many.
    static int KillTarget(const Object& target, bool complete = false);
    static int KillTarget(const Material& target, bool complete = false);
    /// Kills the tweens of every object in `targets` in one pass over the tweens (many objects
    /// at once, as a reset does); `targets` need not be sorted (it is sorted here).
    static int KillTargets(std::vector<ObjectId>& targets, bool complete = false);
    /// By identifier (exact, case-sensitive; "" matches nothing).
    static int Kill(std::string_view id, bool complete = false);
    static int Pause(std::string_view id);
    static int Play(std::string_view id);
    [[nodiscard]] static bool IsTweening(const Object& target);
    /// See TweenEngine::SleepTarget and WakeTarget.
    static int SleepTarget(const Object& target);
    static int WakeTarget(const Object& target);

    // ---- settings of the current engine ----
    static void SetDefaultEase(Ease ease);
    [[nodiscard]] static Ease DefaultEase();
    static void SetDefaultUpdateType(UpdateType type);
    static void SetRecycling(bool on);
    static void SetSafeMode(bool on);
    static void SetLogLevel(TweenLogLevel level);
    /// Makes room for `tweens` tweens and `sequences` sequences (500 and 100 in the game).
    static void Reserve(int tweens, int sequences);
};

} // namespace engine
