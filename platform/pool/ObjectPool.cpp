/*
 * Forwards each static call to the pool service of the current runtime, looked up afresh every
 * time, so no pointer outlives the service's registration. Without a runtime or service, Define
 * and Return log an error and give false, the queries and Reserve give false or 0, and Get throws.
 */
#include "platform/pool/ObjectPool.h"

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {

PoolSystem* ObjectPool::System() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<PoolSystem>() : nullptr;
}

bool ObjectPool::Define(PoolDef def) {
    // `def` is moved from only on the path that returns, so its name is still intact for the
    // message below.
    if (PoolSystem* system = System()) return system->Define(std::move(def));
    Debug::LogError("ObjectPool: no pool service; pool '" + def.name + "' not defined");
    return false;
}

GameObject& ObjectPool::Get(std::string_view name, Vector3 position, Quaternion rotation) {
    PoolSystem* system = System();
    // A reference cannot stand for "no object", hence the exception.
    if (!system) throw PoolError("ObjectPool: no pool service; cannot take from '" + std::string(name) + "'");
    return system->Get(name, position, rotation);
}

bool ObjectPool::Return(GameObject& object) {
    if (PoolSystem* system = System()) return system->Return(object);
    Debug::LogError("ObjectPool: no pool service; '" + object.Name() + "' left where it is");
    return false;
}

bool ObjectPool::Return(Component& component) {
    return Return(component.GetGameObject());
}

std::size_t ObjectPool::Reserve(std::string_view name, std::size_t count) {
    PoolSystem* system = System();
    return system ? system->Reserve(name, count) : 0;
}

bool ObjectPool::Has(std::string_view name) {
    const PoolSystem* system = System();
    return system && system->Has(name);
}

bool ObjectPool::Owns(const GameObject& object) {
    const PoolSystem* system = System();
    return system && system->Owns(object);
}

} // namespace engine
