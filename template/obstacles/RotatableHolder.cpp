#include "template/obstacles/RotatableHolder.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "template/obstacles/ObstaclesHolder.h"

namespace Gulfway {
namespace {

void MakeKinematic(engine::Transform& t, bool self) {
    if (!self && !t.GetGameObject().ActiveSelf()) return;
    for (engine::Rigidbody* body : t.GetGameObject().GetComponents<engine::Rigidbody>())
        body->SetIsKinematic(true);
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        MakeKinematic(t.GetChild(i), false);
}

} // namespace

void SpinningHolder::Awake() {
    if (ObstaclesHolder* holder = GetGameObject().GetComponent<ObstaclesHolder>()) {
        _listening = true;
        holder->onObstacleSpawned += {this, &SpinningHolder::OnObstacleSpawned};
        holder->onObstaclesSpawnFinished += {this, &SpinningHolder::OnObstaclesSpawnFinished};
        return;
    }
    MakeKinematic(GetTransform(), true);
    isReady = true;
}

void SpinningHolder::Start() {
    // Children wake after their parent and a loose child makes itself dynamic then; the set
    // must hold them still while it turns.
    if (!_listening) MakeKinematic(GetTransform(), true);
}

void SpinningHolder::OnDestroy() {
    Base::OnDestroy();
    if (!_listening) return;
    // Looked up again: when the whole set goes, the holder may already read as destroyed while
    // its events still hold this receiver.
    if (ObstaclesHolder* holder = GetGameObject().GetComponent<ObstaclesHolder>()) {
        holder->onObstacleSpawned -= {this, &SpinningHolder::OnObstacleSpawned};
        holder->onObstaclesSpawnFinished -= {this, &SpinningHolder::OnObstaclesSpawnFinished};
    }
    _listening = false;
}

void SpinningHolder::OnObstacleSpawned(engine::Transform& obstacle) {
    obstacle.SetParent(&GetTransform(), true);
    if (auto* body = obstacle.GetGameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void SpinningHolder::OnObstaclesSpawnFinished() {
    isReady = true;
}

void SpinningHolder::Update() {
    if (!isReady) return;
    GetTransform().Rotate(Axis(), rotationSpeed * engine::Time::DeltaTime(), true);
}

} // namespace Gulfway
