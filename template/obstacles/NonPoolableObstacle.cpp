/*
 * Runs the life of an obstacle that is destroyed rather than pooled. Awake makes it a loose, solid
 * body and subscribes it to the reset. Being swallowed, being left behind and a reset all end in
 * DestroyObstacle, while OnDestroy covers removal from outside. The _subscribed flag is shared by
 * both so that the handler is removed only once.
 */
#include "template/obstacles/NonPoolableObstacle.h"

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/Swallow.h"
#include "template/track/PlayerZ.h"

using Torvane::Events;

namespace Gulfway {

void NonPoolableObstacle::Awake() {
    GetGameObject().SetLayer(GameLayers::ObstacleOutHole);
    // A SpinningHolder above it makes the body kinematic again in its Start, which relies on this
    // having run before.
    if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
    Events::GamePreReset += {this, &NonPoolableObstacle::OnGamePreReset};
    _subscribed = true;
}

void NonPoolableObstacle::OnDestroy() {
    Base::OnDestroy();
    // Destroyed with its set (or the scene) before it could run DestroyObstacle itself.
    if (_subscribed) Events::GamePreReset -= {this, &NonPoolableObstacle::OnGamePreReset};
    _subscribed = false;
}

void NonPoolableObstacle::DestroyObstacle() {
    if (_subscribed) Events::GamePreReset -= {this, &NonPoolableObstacle::OnGamePreReset};
    // Cleared here so that OnDestroy does not unsubscribe a second time.
    _subscribed = false;
    engine::Destroy(GetGameObject());
}

void NonPoolableObstacle::OnGamePreReset() {
    DestroyObstacle();
}

void NonPoolableObstacle::Update() {
    // An obstacle at z 50 goes once the player is beyond 70.
    if (PlayerZ() > GetPositionZ() + ObstacleCleanupDistance) DestroyObstacle();
}

void NonPoolableObstacle::OnHitHoleLayerChanger(engine::Component& layerChanger) {
    // The object may be gone by the time the swallow calls back.
    engine::Ref<NonPoolableObstacle> self(this);
    Swallow(*this, GetGameObject().GetComponent<engine::Rigidbody>(), layerChanger, [self] {
        if (NonPoolableObstacle* obstacle = self.Get()) obstacle->DestroyObstacle();
    });
}

} // namespace Gulfway
