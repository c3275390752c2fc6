// ObjectPool: static access to the current runtime's named object pool (see PoolSystem.h),
// the way game code takes tiles from pools and hands them back.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/pool/PoolSystem.h"

namespace engine {

class Component;

class ObjectPool {
public:
    /// See PoolSystem::Define; false (logged) without a pool service.
    static bool Define(PoolDef def);
    /// See PoolSystem::Get; throws PoolError for an unknown pool or without a pool service.
    static GameObject& Get(std::string_view name, Vector3 position,
                           Quaternion rotation = Quaternion::Identity());
    /// See PoolSystem::Return; false (logged) when no pool owns the object.
    static bool Return(GameObject& object);
    /// Returns the component's game object.
    static bool Return(Component& component);
    /// See PoolSystem::Reserve; 0 without a pool service.
    static std::size_t Reserve(std::string_view name, std::size_t count);
    /// Whether a pool of that name is defined.
    [[nodiscard]] static bool Has(std::string_view name);
    /// Whether a pool made `object` (idle or lent).
    [[nodiscard]] static bool Owns(const GameObject& object);

private:
    static PoolSystem* System();
};

} // namespace engine
