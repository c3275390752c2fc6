#include "platform/pool/PoolSystem.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {

PoolSystem::PoolSystem(Runtime& runtime)
    : _runtime(runtime) {
    _runtime.SetService<PoolSystem>(this);
}

PoolSystem::~PoolSystem() {
    if (_runtime.GetService<PoolSystem>() == this) _runtime.SetService<PoolSystem>(nullptr);
}

PoolSystem::Owner* PoolSystem::FindOwner(ObjectId id) {
    if (id.generation == 0 || id.index >= _owners.size()) return nullptr;
    Owner& owner = _owners[id.index];
    return owner.generation == id.generation ? &owner : nullptr;
}

const PoolSystem::Owner* PoolSystem::FindOwner(ObjectId id) const {
    return const_cast<PoolSystem*>(this)->FindOwner(id);
}

PoolSystem::Owner& PoolSystem::SetOwner(ObjectId id, std::uint32_t pool, bool idle) {
    if (id.index >= _owners.size()) _owners.resize(std::max<std::size_t>(id.index + 1, 2 * _owners.size()));
    Owner& owner = _owners[id.index];
    owner = Owner{id.generation, pool, idle};
    return owner;
}

void PoolSystem::DropOwner(ObjectId id) {
    if (Owner* owner = FindOwner(id)) owner->generation = 0;
}

PoolSystem::Pool* PoolSystem::Find(std::string_view name) {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_pools[it->second];
}

bool PoolSystem::Has(std::string_view name) const {
    return _byName.find(name) != _byName.end();
}

bool PoolSystem::Define(PoolDef def) {
    if (def.name.empty() || !def.prefab || !def.holder) {
        Debug::LogError("ObjectPool: pool '" + def.name +
                        "' needs a name, a template and a live holder; not defined");
        return false;
    }
    std::uint32_t index;
    if (auto it = _byName.find(def.name); it != _byName.end()) {
        index = it->second;
        Forget(_pools[index], true);
    } else {
        index = static_cast<std::uint32_t>(_pools.size());
        _pools.push_back({});
        _byName.emplace(def.name, index);
    }
    Pool& pool = _pools[index];
    pool.name = std::move(def.name);
    pool.prefab = std::move(def.prefab);
    pool.holder = def.holder;
    pool.warnedNoHolder = false;
    for (int i = 0; i < def.preload; ++i)
        MakeIdle(pool, index);
    return true;
}

void PoolSystem::MakeIdle(Pool& pool, std::uint32_t index) {
    GameObject& made = Make(pool, index, false, Vector3::Zero(), Quaternion::Identity());
    pool.idle.emplace_back(made);
    FindOwner(made.Id())->idle = true;
}

std::size_t PoolSystem::Reserve(std::string_view name, std::size_t count) {
    auto it = _byName.find(name);
    if (it == _byName.end()) return 0;
    Pool& pool = _pools[it->second];
    CheckHolder(pool);
    if (!pool.holder) return 0; // copies would land at the scene root
    std::size_t live = 0;
    for (const auto& member : pool.members)
        live += member ? 1 : 0;
    std::size_t made = 0;
    for (; live + made < count; ++made)
        MakeIdle(pool, it->second);
    // Lent after the idle ones already there and in the order they were made, as copies made
    // on demand would have been, however many calls fill the pool.
    const auto firstMade = pool.idle.end() - static_cast<std::ptrdiff_t>(made);
    std::reverse(firstMade, pool.idle.end());
    std::rotate(pool.idle.begin(), firstMade, pool.idle.end());
    return made;
}

// Drops every handle of the pool; with `destroyIdle`, also destroys the idle objects still alive.
void PoolSystem::Forget(Pool& pool, bool destroyIdle) {
    for (const auto& member : pool.members)
        DropOwner(member.Id());
    if (destroyIdle)
        for (const auto& idle : pool.idle)
            if (GameObject* go = idle.Get()) DestroyImmediate(*go);
    pool.members.clear();
    pool.idle.clear();
    pool.compactedSize = 0;
}

void PoolSystem::CheckHolder(Pool& pool) {
    if (pool.holder || pool.holder.Id().generation == 0) return;
    // The holder died (a scene load): its idle objects went with it. Lent objects that
    // survived are no longer the pool's.
    Forget(pool, false);
    pool.holder.Reset();
}

GameObject& PoolSystem::Make(Pool& pool, std::uint32_t index, bool active, Vector3 position,
                             Quaternion rotation) {
    Transform* holder = pool.holder.Get();
    GameObject* made = nullptr;
    if (active) {
        made = &pool.prefab->Instantiate(position, rotation, holder);
    } else {
        // Built and switched off inside one construction, so no Awake runs before first use.
        _runtime.BeginConstruction();
        made = &pool.prefab->Instantiate(holder);
        made->SetActive(false);
        _runtime.EndConstruction();
    }
    // Objects destroyed by their users instead of returned leave dead handles; drop them once
    // the list has doubled, so a long session does not grow it without bound.
    if (pool.members.size() >= 2 * pool.compactedSize + 64) {
        std::erase_if(pool.members, [this](const Ref<GameObject>& member) {
            if (member) return false;
            DropOwner(member.Id());
            return true;
        });
        pool.compactedSize = pool.members.size();
    }
    pool.members.emplace_back(*made);
    // Every member can come back at once (a reset returns a whole level): room for all of
    // them now, so handing objects back never allocates.
    if (pool.idle.capacity() < pool.members.capacity()) pool.idle.reserve(pool.members.capacity());
    SetOwner(made->Id(), index, false);
    return *made;
}

GameObject& PoolSystem::Get(std::string_view name, Vector3 position, Quaternion rotation) {
    auto it = _byName.find(name);
    if (it == _byName.end()) throw PoolError("ObjectPool: no pool named '" + std::string(name) + "'");
    const std::uint32_t index = it->second;
    Pool& pool = _pools[index];
    CheckHolder(pool);
    if (!pool.holder && !pool.warnedNoHolder) {
        Debug::LogWarning(
            "ObjectPool: the holder of pool '" + pool.name +
            "' was destroyed and the pool was not defined again; new objects are made at the scene root");
        pool.warnedNoHolder = true;
    }
    while (!pool.idle.empty()) {
        GameObject* go = pool.idle.back().Get();
        pool.idle.pop_back();
        if (!go) continue; // destroyed while idle
        if (Owner* owner = FindOwner(go->Id())) owner->idle = false;
        Transform& t = go->GetTransform();
        // Placed while still inactive, so OnEnable sees the new place.
        t.SetPositionAndRotation(position, rotation);
        go->SetActive(true);
        return *go;
    }
    return Make(pool, index, true, position, rotation);
}

bool PoolSystem::Return(GameObject& object) {
    Owner* owner = FindOwner(object.Id());
    if (owner) {
        CheckHolder(_pools[owner->pool]);
        owner = FindOwner(object.Id()); // a reset forgets the object
    }
    if (!owner) {
        Debug::LogError("ObjectPool: '" + object.Name() + "' belongs to no pool; left where it is");
        return false;
    }
    if (owner->idle) return true;
    Pool& pool = _pools[owner->pool];
    owner->idle = true;
    object.SetActive(false);
    if (Transform* holder = pool.holder.Get()) object.GetTransform().SetParent(holder, false);
    // Full only when objects died while idle: drop those instead of growing.
    if (pool.idle.size() == pool.idle.capacity())
        std::erase_if(pool.idle, [](const Ref<GameObject>& r) { return !r; });
    pool.idle.emplace_back(object);
    return true;
}

bool PoolSystem::Owns(const GameObject& object) const {
    const Owner* owner = FindOwner(object.Id());
    if (!owner) return false;
    const Pool& pool = _pools[owner->pool];
    return pool.holder || pool.holder.Id().generation == 0; // not if the holder died unnoticed
}

std::size_t PoolSystem::IdleCount(std::string_view name) {
    Pool* pool = Find(name);
    if (!pool) return 0;
    CheckHolder(*pool);
    std::size_t n = 0;
    for (const auto& ref : pool->idle)
        n += ref ? 1 : 0;
    return n;
}

std::size_t PoolSystem::LiveCount(std::string_view name) {
    Pool* pool = Find(name);
    if (!pool) return 0;
    CheckHolder(*pool);
    std::size_t n = 0;
    for (const auto& ref : pool->members)
        n += ref ? 1 : 0;
    return n;
}

} // namespace engine
