// Object: the base of everything that lives in a scene (game objects and their components).
//
// Every object owns one slot in a process-wide table. A slot pairs the object's address with
// a generation that moves on whenever the slot is reused, so a weak handle (engine::Ref) can
// tell a live object from a destroyed one without owning it. Destruction is two-step: the object is
// "dead" at once (its handles read as empty, its callbacks have run) and its memory is freed
// at the end of the frame, so a callback that destroys its own object never frees the code
// that is running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/core/ObjectMemory.h"
#include "platform/core/SlotTable.h"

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
        Object* const* object = Slots().Find(id.index, id.generation);
        return object ? *object : nullptr; // a killed object's slot holds nullptr until released
    }
    /// Number of live objects (all runtimes).
    [[nodiscard]] static std::size_t LiveCount();
    /// Debug check: the free list and generations agree, and every slot in use names the
    /// object that holds it (or nothing, once killed).
    [[nodiscard]] static bool Validate();

private:
    friend class Object;
    static SlotTable<Object*>& Slots() {
        static SlotTable<Object*> slots;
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

    // Objects draw their memory from ObjectMemory, so a destroyed object's memory serves the
    // next object of its size. (The virtual destructor hands delete the object's own size.)
    static void* operator new(std::size_t bytes) { return ObjectMemory::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { ObjectMemory::Release(p, bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t align) {
        return ::operator new(bytes, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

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
