/*
 * Counts the live subscriptions of each receiver and remembers the events that took them, so that
 * a component destroyed while still subscribed is reported and cut off. Adding or removing a
 * handler in an Event moves the count through ReceiverAdded and ReceiverRemoved; a component's
 * destruction arrives through an observer registered with the first subscription. An event leaves
 * the list when it dies.
 */
#include "framework/Event.h"

#include <cxxabi.h> // demangled class names in the pairing-rule report

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Torvane {

void IEvent::ThrowSubscribeException() const {
    engine::Debug::LogException("Event duplicate subscription detected: " + std::string(name));
}

namespace detail {
namespace {

bool gTrackingLive = false; // plain flag: still readable while statics are destroyed at exit

struct Tracking {
    std::unordered_map<const void*, int> receivers; // live subscriptions per receiver
    std::vector<IEvent*> events;                    // every live event that ever had a receiver
    bool observing = false;
    Tracking() { gTrackingLive = true; }
    ~Tracking() { gTrackingLive = false; }
};

Tracking& State() {
    static Tracking state;
    return state;
}

std::string TypeName(const engine::Component& c) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(c).name());
}

void OnComponentDestroyed(const engine::Component& component) {
    Tracking& state = State();
    // The most-derived address is the identity a Subscriber stores for a polymorphic receiver, so
    // the lookup matches whichever base class was used to subscribe.
    const void* receiver = dynamic_cast<const void*>(&component);
    auto it = state.receivers.find(receiver);
    if (it == state.receivers.end() || it->second <= 0) return;
    // DropReceiver does not report back through ReceiverRemoved, so the whole count goes here at
    // once.
    state.receivers.erase(it);
    for (IEvent* event : state.events) {
        const std::size_t dropped = event->DropReceiver(receiver);
        if (dropped == 0) continue;
        engine::Debug::LogError(TypeName(component) + " on \"" + component.GetGameObject().Name() +
                                "\" was destroyed while still subscribed to " + std::string(event->name) +
                                "; subscriptions must be removed in the matching teardown");
    }
}

} // namespace

void ReceiverAdded(IEvent& event, const void* receiver) {
    Tracking& state = State();
    if (!state.observing) {
        engine::AddComponentDestroyObserver(&OnComponentDestroyed);
        state.observing = true;
    }
    bool known = false;
    for (IEvent* e : state.events)
        known = known || e == &event;
    if (!known) state.events.push_back(&event);
    ++state.receivers[receiver];
}

void EventDestroyed(const IEvent* event) {
    // A static event built before the first subscription outlives the tracking at exit; the flag
    // keeps its destructor away from the destroyed list.
    if (gTrackingLive) std::erase(State().events, event);
}

void ReceiverRemoved(const void* receiver) {
    Tracking& state = State();
    auto it = state.receivers.find(receiver);
    if (it == state.receivers.end()) return;
    // Two handlers count 2: the first removal leaves 1, the second reaches 0 and erases the entry,
    // so destruction finds nothing to report.
    if (--it->second <= 0) state.receivers.erase(it);
}

} // namespace detail

IEvent::~IEvent() {
    detail::EventDestroyed(this);
}

} // namespace Torvane
