#include "template/track/Road.h"

#include "framework/Events.h"
#include "framework/PoolsManager.h"
#include "template/settings/GenerationManager.h"
#include "template/track/PlayerZ.h"

using Torvane::Events;
using Torvane::Pool::PoolsManager;

namespace Gulfway {

void Road::Subscribe() {
    Events::GamePreReset += {this, &Road::OnGamePreReset};
    _subscribed = true;
}

void Road::Unsubscribe() {
    Events::GamePreReset -= {this, &Road::OnGamePreReset};
    _subscribed = false;
}

void Road::OnDestroy() {
    PoolableElement::OnDestroy();
    if (_subscribed) Unsubscribe();
}

void Road::OnGamePreReset() {
    PoolsManager::ReturnElement(*this);
}

void Road::Update() {
    // Two lengths, not one: the piece under the player and the one behind it stay drawn.
    const int behind = 2 * GenerationManager::GetRoadLength();
    if (PlayerZ() > GetPositionZ() + static_cast<float>(behind)) PoolsManager::ReturnElement(*this);
}

} // namespace Gulfway
