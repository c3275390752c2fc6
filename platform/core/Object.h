// Object: the base of everything that lives in a scene (game objects and their components).
//
// Every object owns one slot in a process-wide table. A slot pairs the object's address with
// a generation number that is never reused, so a weak handle (engine::Ref) can tell a live
// object from a destroyed one without owning it. Destruction is two-step: the object is
// "dead" at once (its handles read as empty, its callbacks have run) and its memory is freed
// at the end of the frame, so a callback that destroys its own object never frees the code
// that is running.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Identity of an object: slot index plus a generation unique for the whole process.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 never names an object.

    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};
static_assert(std::is_trivially_copyable_v<ObjectId>);

class Object;

/// The slot table behind ObjectId. Engine-internal; game code uses Ref<T>.
class ObjectTable {
public:
    [[nodiscard]] static Object* Lookup(ObjectId id) {
        auto& slots = Slots();
        if (id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Number of live objects (all runtimes).
    [[nodiscard]] static std::size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t nextFree = 0;
    };
    static std::vector<Slot>& Slots() {
        static std::vector<Slot> slots;
        return slots;
    }
    static ObjectId Acquire(Object* object);
    static void Kill(ObjectId id);    // handles read empty from now on
    static void Release(ObjectId id); // slot reusable (after Kill)
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    [[nodiscard]] ObjectId Id() const { return _id; }
    /// False once the object has been destroyed (its memory may still be around until the
    /// end of the frame).
    [[nodiscard]] bool IsAlive() const { return _alive; }

protected:
    Object();

private:
    friend class Runtime;
    void MarkDead();

    ObjectId _id;
    bool _alive = true;
};

} // namespace engine
