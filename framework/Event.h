// Event<Args...>: a named list of subscribers, raised synchronously, newest subscriber first.
//
// A subscriber is a (receiver, member function) pair or a free function; two subscribers are
// equal when they name the same method of the same receiver, so a handler is removed by
// building the same pair again. Call walks the list from the end by position without
// copying it: handlers added during a call are not run by it; a handler removed during a call
// (itself or another, by -= or by its receiver's destruction) is not run after that, and no
// other handler runs twice. Adding a handler that is already present logs "Event duplicate
// subscription detected: " plus the event's name as an exception and appends it again.
//
// The pairing rule is enforced in every build: destroying a component that is still
// subscribed is logged as an error naming the event, and its entries are dropped at once, so
// a missed -= never calls into a dead object. The check costs nothing per call; it runs when
// a component that has subscriptions is destroyed.
#pragma once

#include <concepts>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Torvane {

class IEvent;

namespace detail {
void ReceiverAdded(IEvent& event, const void* receiver);
void ReceiverRemoved(const void* receiver);
void EventDestroyed(const IEvent* event);
} // namespace detail

/// Base of all events: the name, used in the duplicate-subscription message.
class IEvent {
public:
    explicit constexpr IEvent(std::string_view eventName)
        : name(eventName) {}
    /// Leaves the receiver tracking, which would otherwise keep pointing at a dead event.
    virtual ~IEvent();

    /// Logs "Event duplicate subscription detected: " + name as an exception; does not throw.
    void ThrowSubscribeException() const;

    /// Removes every subscriber whose receiver is `receiver`; returns how many.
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
    requires std::derived_from<R, M> Subscriber(R* receiver, void (M::*method)(Args...))
        : _receiver(static_cast<M*>(receiver))
        , _thunk(&CallMember<M>) {
        static_assert(sizeof(method) <= sizeof(_method), "member function pointer too large");
        std::memcpy(_method, &method, sizeof(method));
        if constexpr (std::is_polymorphic_v<R>)
            _identity = dynamic_cast<const void*>(receiver);
        else
            _identity = receiver;
    }
    Subscriber(void (*function)(Args...))
        : _thunk(&CallFree) {
        std::memcpy(_method, &function, sizeof(function));
    }

    void operator()(Args... args) const { _thunk(*this, args...); }

    /// The receiver as its most-derived object (nullptr for free functions).
    [[nodiscard]] const void* Receiver() const { return _identity; }
    /// Removed while its event was being called; never run, dropped when the call ends.
    [[nodiscard]] bool Removed() const { return _thunk == nullptr; }
    void MarkRemoved() {
        _thunk = nullptr;
        _identity = nullptr;
    }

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
    Thunk _thunk = nullptr;
};

template <class... Args>
class Event final : public IEvent {
public:
    using SubscriberType = Subscriber<Args...>;

    explicit constexpr Event(std::string_view eventName)
        : IEvent(eventName) {}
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
        // While a call runs, removals only mark entries, so positions stay put for the walk.
        const CallScope scope(*this);
        for (std::size_t i = subscribers.size(); i-- > 0;) {
            const SubscriberType s = subscribers[i]; // the list may grow while it runs
            if (!s.Removed()) s(args...);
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
        std::size_t dropped = 0;
        for (auto& s : subscribers) {
            if (s.Receiver() != receiver) continue;
            s.MarkRemoved();
            ++dropped;
        }
        if (dropped > 0) Compact();
        return dropped;
    }

    /// Subscription order, earliest first.
    std::vector<SubscriberType> subscribers;

private:
    struct CallScope {
        explicit CallScope(Event& e)
            : event(e) {
            ++event._calling;
        }
        ~CallScope() {
            if (--event._calling == 0 && event._removedDuringCall) event.Compact();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        Event& event;
    };

    void Add(const SubscriberType& subscriber) {
        DoubleSubscriptionCheck(subscriber);
        subscribers.push_back(subscriber);
        if (subscriber.Receiver()) detail::ReceiverAdded(*this, subscriber.Receiver());
    }
    void Remove(const SubscriberType& subscriber) {
        for (auto& s : subscribers) {
            if (s == subscriber) {
                const void* receiver = s.Receiver();
                s.MarkRemoved();
                Compact();
                if (receiver) detail::ReceiverRemoved(receiver);
                return;
            }
        }
    }
    /// Drops marked entries, unless a call is walking the list (then its end does).
    void Compact() {
        if (_calling > 0) {
            _removedDuringCall = true;
            return;
        }
        std::erase_if(subscribers, [](const SubscriberType& s) { return s.Removed(); });
        _removedDuringCall = false;
    }

    int _calling = 0; // nested calls walking the list
    bool _removedDuringCall = false;
};

} // namespace Torvane
