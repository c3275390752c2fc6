// Event<Args...>: a named list of subscribers, raised synchronously, newest subscriber first.
//
// A subscriber is a (receiver, member function) pair or a free function; two subscribers are
// equal when they name the same method of the same receiver, so a handler is removed by
// building the same pair again. Call walks the live list from the end by position without
// copying it: handlers added during a call are not run by it, a handler may remove itself.
// Adding a handler that is already present logs "Event duplicate subscription detected: "
// plus the event's name as an exception and appends it again.
//
// Debug builds also check the pairing rule: destroying a component that is still subscribed
// is logged as an error naming the event, and the stale entry is dropped so it is never
// invoked on a dead object.
#pragma once

#include <concepts>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Torvane {

class IEvent;

namespace detail {
#ifndef NDEBUG
inline constexpr bool kTrackReceivers = true;
#else
inline constexpr bool kTrackReceivers = false;
#endif
void ReceiverAdded(IEvent& event, const void* receiver);
void ReceiverRemoved(const void* receiver);
void EventDestroyed(const IEvent* event);
} // namespace detail

/// Base of all events: the name, used in the duplicate-subscription message.
class IEvent {
public:
    explicit constexpr IEvent(std::string_view eventName) : name(eventName) {}
    /// Leaves the debug tracking, which would otherwise keep pointing at a dead event.
    virtual ~IEvent();

    /// Logs "Event duplicate subscription detected: " + name as an exception; does not throw.
    void ThrowSubscribeException() const;

    /// Removes every subscriber whose receiver is `receiver`; returns how many (debug checks).
    virtual std::size_t DropReceiver(const void* receiver) = 0;

    std::string_view name;

protected:
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;
};

/// A callable bound to a receiver and one of its methods, or to a free function.
template <class... Args>
class Subscriber {
public:
    template <class R, class M>
        requires std::derived_from<R, M>
    Subscriber(R* receiver, void (M::*method)(Args...)) : _receiver(static_cast<M*>(receiver)), _thunk(&CallMember<M>) {
        static_assert(sizeof(method) <= sizeof(_method), "member function pointer too large");
        std::memcpy(_method, &method, sizeof(method));
        if constexpr (std::is_polymorphic_v<R>)
            _identity = dynamic_cast<const void*>(receiver);
        else
            _identity = receiver;
    }
    Subscriber(void (*function)(Args...)) : _thunk(&CallFree) {
        std::memcpy(_method, &function, sizeof(function));
    }

    void operator()(Args... args) const { _thunk(*this, args...); }

    /// The receiver as its most-derived object (nullptr for free functions).
    [[nodiscard]] const void* Receiver() const { return _identity; }

    friend bool operator==(const Subscriber& a, const Subscriber& b) {
        return a._receiver == b._receiver && a._thunk == b._thunk &&
               std::memcmp(a._method, b._method, sizeof(a._method)) == 0;
    }

private:
    using Thunk = void (*)(const Subscriber&, Args...);

    template <class M>
    static void CallMember(const Subscriber& s, Args... args) {
        void (M::*method)(Args...);
        std::memcpy(&method, s._method, sizeof(method));
        (static_cast<M*>(s._receiver)->*method)(args...);
    }
    static void CallFree(const Subscriber& s, Args... args) {
        void (*function)(Args...);
        std::memcpy(&function, s._method, sizeof(function));
        function(args...);
    }

    void* _receiver = nullptr;
    const void* _identity = nullptr;
    alignas(void*) unsigned char _method[2 * sizeof(void*)] = {};
    Thunk _thunk;
};

template <class... Args>
class Event final : public IEvent {
public:
    using SubscriberType = Subscriber<Args...>;

    explicit constexpr Event(std::string_view eventName) : IEvent(eventName) {}
    Event(const Event&) = delete;
    /// `Events.X = Events.X + handler` writes the same event back; that is all assignment is for.
    Event& operator=(const Event& other) {
        if (this != &other) {
            name = other.name;
            subscribers = other.subscribers;
        }
        return *this;
    }

    friend Event& operator+(Event& event, const SubscriberType& subscriber) {
        event.Add(subscriber);
        return event;
    }
    friend Event& operator-(Event& event, const SubscriberType& subscriber) {
        event.Remove(subscriber);
        return event;
    }
    Event& operator+=(const SubscriberType& subscriber) {
        Add(subscriber);
        return *this;
    }
    Event& operator-=(const SubscriberType& subscriber) {
        Remove(subscriber);
        return *this;
    }

    /// Runs every subscriber, newest first, with the same payload.
    void Call(Args... args) {
        const std::size_t n = subscribers.size();
        for (std::size_t i = n; i-- > 0;) {
            if (i >= subscribers.size()) continue; // a handler removed entries not yet run
            const SubscriberType s = subscribers[i]; // the list may grow while it runs
            s(args...);
        }
    }

    void DoubleSubscriptionCheck(const SubscriberType& subscriber) const {
        for (const auto& s : subscribers) {
            if (s == subscriber) {
                ThrowSubscribeException();
                return;
            }
        }
    }

    std::size_t DropReceiver(const void* receiver) override {
        const std::size_t before = subscribers.size();
        std::erase_if(subscribers, [&](const SubscriberType& s) { return s.Receiver() == receiver; });
        return before - subscribers.size();
    }

    /// Subscription order, earliest first.
    std::vector<SubscriberType> subscribers;

private:
    void Add(const SubscriberType& subscriber) {
        DoubleSubscriptionCheck(subscriber);
        subscribers.push_back(subscriber);
        if constexpr (detail::kTrackReceivers)
            if (subscriber.Receiver()) detail::ReceiverAdded(*this, subscriber.Receiver());
    }
    void Remove(const SubscriberType& subscriber) {
        for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
            if (*it == subscriber) {
                subscribers.erase(it);
                if constexpr (detail::kTrackReceivers)
                    if (subscriber.Receiver()) detail::ReceiverRemoved(subscriber.Receiver());
                return;
            }
        }
    }
};

} // namespace Torvane
