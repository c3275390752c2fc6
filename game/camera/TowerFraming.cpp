#include "game/camera/TowerFraming.h"

#include <algorithm>
#include <cmath>

#include "game/flow/GameManager.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using engine::Vector3;

namespace Gulfway {

Vector3 TowerFraming::Wanted() const {
    const engine::Camera* cam = camera.Get();
    const engine::Transform* head = top.Get();
    const engine::Transform* foot = base.Get();
    if (!cam || !head || !foot) return Vector3::Zero();
    const engine::Transform& view = cam->GetTransform();
    const engine::Transform& holder = GetTransform();
    // Judged from where the camera would stand with the holder in place.
    const Vector3 shift = holder.Parent() ? holder.Parent()->TransformDirection(holder.LocalPosition())
                                          : holder.LocalPosition();
    const Vector3 from = view.Position() - shift;
    const Vector3 f = view.Forward();
    const Vector3 u = view.Up();
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const Vector3 h = head->Position() - from;
    const Vector3 g = foot->Position() - from;
    const float hf = Vector3::Dot(h, f), hu = Vector3::Dot(h, u);
    const float gf = Vector3::Dot(g, f), gu = Vector3::Dot(g, u);
    // Climbing by c moves a point c down the view: the head needs a climb of at least `low`,
    // the foot allows at most `high`. Where both fit, the least climb (or descent) does; else
    // the view also backs away until the head sits on the top line and the foot on the bottom.
    const float low = hu - topLine * tanHalf * hf;
    const float high = gu - bottomLine * tanHalf * gf;
    float climb = 0, back = 0; // along u, and back along f
    if (low <= high && hf > 0 && gf > 0) {
        climb = std::clamp(0.0f, low, high);
    } else {
        back = ((hu - gu) - tanHalf * (topLine * hf - bottomLine * gf)) / (tanHalf * (topLine - bottomLine));
        back = std::max(back, 0.0f);
        climb = hu - topLine * tanHalf * (hf + back);
    }
    // Sideways (a glide round to the side sweeps the view across the road): the least step
    // along the view's right that keeps head and foot inside `sideLine`.
    const Vector3 r = view.Right();
    const float halfWidth = sideLine * tanHalf * cam->Aspect();
    const float hr = Vector3::Dot(h, r), gr = Vector3::Dot(g, r);
    const float left = std::max(hr - halfWidth * (hf + back), gr - halfWidth * (gf + back));
    const float right = std::min(hr + halfWidth * (hf + back), gr + halfWidth * (gf + back));
    const float side = left <= right ? std::clamp(0.0f, left, right) : 0.0f;
    const Vector3 world = u * climb - f * back + r * side;
    return holder.Parent() ? holder.Parent()->InverseTransformDirection(world) : world;
}

void TowerFraming::LateUpdate() {
    // A reset jumps back, as CameraMain does; before a run the tower is the level's start (or
    // still the last run's until the level is laid out again): the start view as it is.
    if (!GameManager::isGameStarted) {
        _framed = Vector3::Zero();
        _fromStart = startOffset;
        Place(startOffset);
        return;
    }
    const float dt = engine::Time::DeltaTime();
    const auto ease = [dt](float seconds) { return seconds > 0 ? 1.0f - std::exp(-dt / seconds) : 1.0f; };
    // The way out of the start view fades on its own, under the framing's own ease, so a tower
    // growing at once is framed as quickly as later.
    _fromStart = _fromStart * (1.0f - ease(startSeconds));
    if (_fromStart.SqrMagnitude() < 1e-6f) _fromStart = Vector3::Zero();
    const Vector3 wanted = Wanted();
    const bool ended = GameManager::isGameSucceed || GameManager::isGameFailed;
    const float seconds = ended                                            ? swingSeconds
                          : wanted.SqrMagnitude() > _framed.SqrMagnitude() ? riseSeconds
                                                                           : settleSeconds;
    _framed = _framed + (wanted - _framed) * ease(seconds);
    Place(_framed + _fromStart);
}

void TowerFraming::Place(Vector3 offset) {
    GetTransform().SetLocalPosition(offset);
    if (engine::Fog* f = fog.Get()) {
        const float out = offset.Magnitude();
        f->startDistance = fogStart + out;
        f->endDistance = fogEnd + out;
    }
}

} // namespace Gulfway
