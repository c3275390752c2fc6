// SlotList<T, Owner>: the items registered with an owner (a system), in the order they were
// registered. Each item holds its place (a ListLink), so leaving takes constant time; leaving
// leaves a hole, and Compact closes the holes keeping the order, which the owners rely on (the
// first light, canvases in the order they were enabled). Nothing is allocated once the list
// has grown to its size.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Where an item sits in its owner's list; empty while unlisted.
template <class Owner>
struct ListLink {
    Owner* system = nullptr; ///< cleared by the system when it goes away first
    std::uint32_t slot = 0;
};

template <class T, class Owner>
class SlotList {
public:
    using Link = ListLink<Owner>;

    /// `link` names the member of T that holds its place.
    explicit SlotList(Link T::*link)
        : _link(link) {}
    SlotList(const SlotList&) = delete;
    SlotList& operator=(const SlotList&) = delete;

    /// Appends `item`, first taking it from another owner's list (Owner::Unregister); nothing
    /// happens when `owner` lists it already.
    void Add(T& item, Owner& owner) {
        Link& link = item.*_link;
        if (link.system == &owner) return;
        if (link.system) link.system->Unregister(item);
        link = {&owner, static_cast<std::uint32_t>(_items.size())};
        _items.push_back(&item);
    }

    /// Room for `count` entries (holes included) before the list grows.
    void Reserve(std::size_t count) { _items.reserve(count); }

    /// Takes `item` out when `owner` lists it, leaving a hole until Compact.
    void Remove(T& item, const Owner& owner) {
        Link& link = item.*_link;
        if (link.system != &owner) return;
        assert(link.slot < _items.size() && _items[link.slot] == &item && "link and list disagree");
        if (link.slot < _items.size() && _items[link.slot] == &item) {
            _items[link.slot] = nullptr;
            ++_holes;
        }
        link = {};
    }

    /// Closes the holes, keeping the order.
    void Compact() {
        if (_holes == 0) return;
        std::size_t out = 0;
        for (T* item : _items) {
            if (!item) continue;
            (item->*_link).slot = static_cast<std::uint32_t>(out);
            _items[out++] = item;
        }
        _items.resize(out);
        _holes = 0;
    }

    /// Unlists everything (the owner is going away).
    void Clear() {
        for (T* item : _items)
            if (item) item->*_link = {};
        _items.clear();
        _holes = 0;
    }

    /// In registration order; holds nullptr holes until Compact.
    [[nodiscard]] const std::vector<T*>& Items() const { return _items; }
    /// Items listed (holes not counted).
    [[nodiscard]] std::size_t Count() const { return _items.size() - _holes; }

    /// Debug check: every listed item's link names `owner` and its own slot, and the holes are
    /// counted right.
    [[nodiscard]] bool Validate(const Owner& owner) const {
        std::size_t holes = 0;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (!_items[i]) {
                ++holes;
                continue;
            }
            const Link& link = _items[i]->*_link;
            if (link.system != &owner || link.slot != i) return false;
        }
        return holes == _holes;
    }

private:
    Link T::*_link;
    std::vector<T*> _items;
    std::size_t _holes = 0;
};

} // namespace engine
