#include "template/obstacles/Swallow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "template/obstacles/GameLayers.h"

namespace Gulfway {

namespace {
constexpr float kDropDepth = 5.0f;
constexpr float kDropSeconds = 0.2f;
} // namespace

void Swallow(Torvane::Core::Base& obstacle, engine::Rigidbody* rb, engine::Component& layerChanger,
             engine::TweenCallback done) {
    if (rb) rb->SetIsKinematic(true);
    obstacle.GetTransform().SetParent(&layerChanger.GetTransform(), true);
    obstacle.GetGameObject().SetLayer(GameLayers::ObstacleInHole);
    // Through the centre and down: it seems to tip over the rim into the far side.
    const engine::Vector3 local = obstacle.GetLocalPosition();
    const engine::Vector3 target(-local.x, -kDropDepth, -local.z);
    obstacle.Sequence({obstacle.MoveLocal(target, kDropSeconds).SetEase(engine::Ease::InSine),
                       obstacle.OnFinish(std::move(done))});
}

} // namespace Gulfway
