#include "template/obstacles/Obstacle.h"

#include "framework/Events.h"
#include "framework/PoolsManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/Swallow.h"

using Torvane::Events;
using Torvane::Pool::PoolsManager;

namespace Gulfway {

void Obstacle::Awake() {
    rb = GetGameObject().GetComponent<engine::Rigidbody>();
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) collider->SetIsTrigger(false);
    engine::DontDestroyOnLoad(GetGameObject());
    _templateLayer = GetGameObject().Layer();
}

void Obstacle::Subscribe() {
    Events::GamePreReset += {this, &Obstacle::OnGamePreReset};
    _subscribed = true;
}

void Obstacle::Unsubscribe() {
    Events::GamePreReset -= {this, &Obstacle::OnGamePreReset};
    _subscribed = false;
}

void Obstacle::OnDestroy() {
    PoolableElement::OnDestroy();
    if (_subscribed) Unsubscribe();
}

void Obstacle::OnRetrieved() {
    if (engine::Rigidbody* body = rb.Get()) {
        // Only a body that was loose can be moving. Asking the world about one that stayed
        // kinematic would bring it into the world at the pool's place, before it is placed.
        const bool wasLoose = !body->IsKinematic();
        body->SetIsKinematic(true);
        if (wasLoose) {
            body->SetAngularVelocity(engine::Vector3::Zero());
            body->SetVelocity(engine::Vector3::Zero());
        }
    }
    // Whatever its name, a swallowed obstacle must be swallowable again when lent out again.
    GetGameObject().SetLayer(GetGameObject().Name() == CubeObstacleName ? GameLayers::Cube : _templateLayer);
    SetScale(1.0f);
}

void Obstacle::OnGamePreReset() {
    PoolsManager::ReturnElement(*this);
}

void Obstacle::OnHitHoleLayerChanger(engine::Component& layerChanger) {
    engine::Ref<engine::GameObject> self(GetGameObject());
    Swallow(*this, rb.Get(), layerChanger, [self] {
        // Element-pool obstacles are not the named pool's: they wait under the hole, out of
        // sight, until the next reset takes them back. Asking would only log a refusal.
        if (self && engine::ObjectPool::Owns(*self)) engine::ObjectPool::Return(*self);
    });
}

} // namespace Gulfway
