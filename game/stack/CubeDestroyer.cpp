/*
 * Destroys the other object of a collision when contact begins, skipping an empty reference.
 */
#include "game/stack/CubeDestroyer.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

void CubeDestroyer::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::GameObject* other = collision.gameObject.Get()) engine::Destroy(*other);
}
