// PoolSystem: the named object pool. Scene content defines pools (a name, a template, a holder
// transform); the game takes objects from a pool by name and hands them back.
//
// A runtime service (one per Runtime; ObjectPool is its static facade).
// - Get(name, position, rotation) yields an object of that pool, active, placed there, under
//   the pool's holder. It reuses an idle object when there is one (the first made of them), and
//   otherwise copies the template, so every defined pool yields whenever asked. Lending the
//   first made keeps each object to its spot when a level is laid out again, whatever order
//   its objects came back in (the road blocks recycled during a run come back before the
//   reset's), so the physics finds them where they stood.
// - Return(object) deactivates it and parents it under its pool's holder for reuse. An object
//   that no pool owns is left where it is, untouched, and an error naming it is logged (a
//   caller may hand back objects that came from elsewhere, and must keep them).
// - Holders are ordinary scene objects, anywhere in the scene. A scene load that destroys a
//   holder destroys the idle objects under it; the pool notices (through weak handles) and
//   resets itself, forgetting every object it made. Defining the pool again (the next scene
//   does) gives it its new holder and template.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"

namespace engine {

class GameObject;
class Runtime;
class Transform;

/// A pool asked for that does not exist, or no pool service at all.
class PoolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Definition of one named pool.
struct PoolDef {
    std::string name;
    TemplateRef prefab;    ///< what the pool copies when it has no idle object
    Ref<Transform> holder; ///< parent of the pool's objects; a scene object
    int preload = 0;       ///< idle copies made at once (their Awake runs when first taken)
};

class PoolSystem {
public:
    /// Registers itself as `runtime`'s pool service.
    explicit PoolSystem(Runtime& runtime);
    ~PoolSystem();
    PoolSystem(const PoolSystem&) = delete;
    PoolSystem& operator=(const PoolSystem&) = delete;

    /// Defines the pool `def.name`, or redefines it: a redefined pool forgets the objects it
    /// made (idle ones are destroyed, lent ones are left to whoever holds them). An incomplete
    /// definition (no name, template or live holder) is logged and ignored; returns false then.
    bool Define(PoolDef def);
    /// Whether a pool of that name is defined.
    [[nodiscard]] bool Has(std::string_view name) const;
    /// Makes idle copies (inactive, their Awake waiting for first use, as preloaded ones) until
    /// pool `name` has `count` live objects, so lending that many later builds nothing. They are
    /// lent after the idle objects already there, in the order made. Returns how many it made; 0
    /// for an unknown pool or one whose holder is gone.
    std::size_t Reserve(std::string_view name, std::size_t count);

    /// An object of pool `name`, active, at the world `position` and `rotation`, under the
    /// pool's holder. Throws PoolError when there is no such pool.
    GameObject& Get(std::string_view name, Vector3 position, Quaternion rotation);
    /// Hands `object` back to its pool (deactivated, under the holder). Returning an idle
    /// object again does nothing. Returns false, logging an error, when no pool owns it.
    bool Return(GameObject& object);
    /// Whether a pool made `object` (idle or lent) and still knows it.
    [[nodiscard]] bool Owns(const GameObject& object) const;

    /// Idle objects of pool `name` (0 for an unknown pool).
    [[nodiscard]] std::size_t IdleCount(std::string_view name);
    /// Live objects made by pool `name`, idle or lent.
    [[nodiscard]] std::size_t LiveCount(std::string_view name);

private:
    struct Pool {
        std::string name;
        TemplateRef prefab;
        Ref<Transform> holder;
        std::vector<Ref<GameObject>> members;
        // A bit per member, set while it is idle; no idle member below word `firstIdle`.
        std::vector<std::uint64_t> idle;
        std::size_t firstIdle = 0;
        std::size_t compactedSize = 0;
        std::uint32_t compactions = 0;
        bool warnedNoHolder = false;
    };
    // Who made an object, by its slot number: found without hashing, and a slot's entry is
    // reused by the next object in that slot (a level start hands out thousands).
    struct Owner {
        std::uint32_t generation = 0; // of the object it names; 0 for none
        std::uint32_t pool = 0;
        std::uint32_t member = 0; // index in the pool's members
        bool idle = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    Owner* FindOwner(ObjectId id);
    [[nodiscard]] const Owner* FindOwner(ObjectId id) const;
    Owner& SetOwner(ObjectId id, std::uint32_t pool, std::uint32_t member, bool idle);
    void DropOwner(ObjectId id);

    Pool* Find(std::string_view name);
    void CheckHolder(Pool& pool);
    void Forget(Pool& pool, bool destroyIdle);
    GameObject& Make(Pool& pool, std::uint32_t index, bool active, Vector3 position, Quaternion rotation);
    void MakeIdle(Pool& pool, std::uint32_t index);
    static void PushIdle(Pool& pool, std::uint32_t member);
    /// The lowest idle member, taken off the idle set; false when there is none.
    static bool PopIdle(Pool& pool, std::uint32_t& member);
    template <class Fn>
    static void ForEachIdle(const Pool& pool, Fn&& fn);
    /// Drops the members destroyed by their users, and renumbers the others.
    void Compact(Pool& pool);

    Runtime& _runtime;
    std::vector<Pool> _pools;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> _byName;
    std::vector<Owner> _owners; // by object slot
};

} // namespace engine
