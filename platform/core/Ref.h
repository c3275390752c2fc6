// Ref<T>: a weak handle to a scene object.
//
// A Ref never owns its object and never dangles: once the object is destroyed the handle
// reads as empty (`if (ref)` is the "does it still exist" test). It is two integers, cheap to
// copy and safe to keep across frames, unlike a raw pointer.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T& object)
        : _id(object.Id()) {}
    Ref(T* object)
        : _id(object ? object->Id() : ObjectId{}) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : _id(other.Id()) {}

    /// The object, or nullptr once it has been destroyed.
    [[nodiscard]] T* Get() const {
        // Checked here rather than on the class, so a class can hold a Ref to itself.
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> names scene objects only");
        return static_cast<T*>(ObjectTable::Lookup(_id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// The same object seen as a derived type, or empty when it is not one.
    template <class U>
    [[nodiscard]] Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    [[nodiscard]] ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _id == other.Id();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId _id;
};

} // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(ref.Id().generation) << 32) | ref.Id().index);
    }
};
