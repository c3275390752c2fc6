// The event hub: order, duplicates, removal, changes during a call, payloads, and the
// pairing-rule check on destroyed receivers (the same in every build: nothing here depends on
// NDEBUG).
#include <gtest/gtest.h>

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace Torvane;
using engine::LogLevel;
using enginetest::EngineTest;

namespace {

// Exercises the event type on a local instance and on the static registry that the game's
// components use. Plain receivers append their names to a shared vector, so its contents show both
// who ran and in which order, while components show how a subscription ends with its owner. In the
// registry tests, plain receivers are taken out by hand and components leave when they are
// destroyed, either through their own OnDestroy or through the hub's check.
struct Handler {
    std::vector<std::string>* out;
    std::string name;
    void On() { out->push_back(name); }
    void Other() { out->push_back(name + "!"); }
};

struct IntHandler {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
};

// A free function has no receiver to keep a count in, so its calls are counted here.
int gFreeCalls = 0;
void FreeHandler() {
    ++gFreeCalls;
}

struct Subscribed : engine::Component {
    void Awake() override { Events::GameStart += {this, &Subscribed::OnGameStart}; }
    void OnDestroy() override {
        if (unsubscribe) Events::GameStart -= {this, &Subscribed::OnGameStart};
    }
    void OnGameStart() { ++calls; }
    bool unsubscribe = true;
    int calls = 0;
};

} // namespace

class EventHub : public EngineTest {
protected:
    // Shares its name with the registry's event but is a separate object. The name is what the
    // duplicate message prints.
    Event<> ev{"GameStart"};
    std::vector<std::string> out;
};

TEST_F(EventHub, NewestSubscriberRunsFirst) {
    Handler a{&out, "first"}, b{&out, "second"}, c{&out, "third"};
    ev += {&a, &Handler::On};
    ev += {&b, &Handler::On};
    // The third way to subscribe: + yields an event that is assigned back, and the earlier entries
    // must keep their order. A braced list may follow += but not a binary +, so the subscriber is
    // spelled out.
    ev = ev + Subscriber<>(&c, &Handler::On);
    ev.Call();
    EXPECT_EQ(out, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(EventHub, DuplicateIsLoggedAndRunsTwiceUntilRemovedTwice) {
    Handler a{&out, "a"};
    ev += {&a, &Handler::On};
    ev += {&a, &Handler::On};
    // The duplicate is logged at exception level but not thrown, and the entry is added all the
    // same, which is why the call below runs it twice.
    EXPECT_EQ(log.Count("Event duplicate subscription detected: GameStart", LogLevel::Exception), 1u);
    ev.Call();
    EXPECT_EQ(out.size(), 2u);
    // Takes out one matching entry, not both, so one call remains.
    ev -= {&a, &Handler::On};
    out.clear();
    ev.Call();
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(EventHub, RemovalMatchesReceiverAndMethodAndIgnoresStrangers) {
    Handler a{&out, "a"}, b{&out, "b"};
    ev += {&a, &Handler::On};
    ev += {&a, &Handler::Other};
    ev += FreeHandler;
    ev -= {&b, &Handler::On}; // never added: nothing happens
    ev -= {&a, &Handler::On}; // a fresh pair finds the stored entry
    ev.Call();
    EXPECT_EQ(out, (std::vector<std::string>{"a!"}));
    EXPECT_EQ(gFreeCalls, 1);
    ev -= FreeHandler;
    ev.Call();
    EXPECT_EQ(gFreeCalls, 1);
    // Two methods of one receiver do not count as a duplicate, and removing a stranger is silent
    // as well.
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(EventHub, HandlersThatRemoveThemselvesOrAddOthersDuringACall) {
    struct Self {
        Event<>* ev;
        std::vector<std::string>* out;
        Handler* late;
        // Removes the entry that is running at this moment, so the walk must still find the
        // entries below it.
        void Remove() {
            out->push_back("self");
            *ev -= {this, &Self::Remove};
        }
        void Add() {
            out->push_back("adder");
            *ev += {late, &Handler::On};
        }
    };
    Handler first{&out, "first"}, late{&out, "late"};
    Self self{&ev, &out, &late};
    ev += {&first, &Handler::On};
    ev += {&self, &Self::Add};
    ev += {&self, &Self::Remove};
    ev.Call();
    // The late handler joined while the call was under way and waits for the next one. The walk
    // goes from the newest entry, Remove, down to the first.
    EXPECT_EQ(out, (std::vector<std::string>{"self", "adder", "first"}));
    out.clear();
    ev.Call();
    // The adder runs again and adds the late handler a second time, but the walk has already
    // passed that end of the list, so it shows up once.
    EXPECT_EQ(out, (std::vector<std::string>{"late", "adder", "first"}));
}

TEST_F(EventHub, PayloadReachesEveryHandler) {
    Event<int> skin{"BallSkinSelected"};
    IntHandler a, b;
    skin += {&a, &IntHandler::On};
    skin += {&b, &IntHandler::On};
    skin.Call(7);
    EXPECT_EQ(a.got, std::vector<int>{7});
    EXPECT_EQ(b.got, std::vector<int>{7});
}

TEST_F(EventHub, RegistryEventsCarryTheirFieldNames) {
    EXPECT_EQ(Events::GameStart.name, "GameStart");
    EXPECT_EQ(Events::HoleSkinSelected.name, "HoleSkinSelected");
    EXPECT_EQ(Events::CloseStore.name, "CloseStore");
}

TEST_F(EventHub, ComponentsThatPairTheirSubscriptionsLeaveNoTrace) {
    // AddComponent runs Awake before it returns, so the component is already subscribed on the
    // next line.
    auto& s = engine::GameObject::Create("ok").AddComponent<Subscribed>();
    Events::GameStart.Call();
    EXPECT_EQ(s.calls, 1);
    // OnDestroy has run by the time this returns. The reference is dead from here on, so the
    // checks below look at the log and the event instead.
    engine::DestroyImmediate(s.GetGameObject());
    Events::GameStart.Call();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
    EXPECT_TRUE(Events::GameStart.subscribers.empty());
}

TEST_F(EventHub, DestroyingAStillSubscribedComponentIsReportedAndNeverCalledAgain) {
    int calls = 0;
    // Subscribes to two events and has no OnDestroy, so the check on destruction must search more
    // than one event. The counter lives outside the component and can still be read once the
    // component is gone.
    struct Leaky : engine::Component {
        int* calls = nullptr;
        void Awake() override {
            Events::GameStart += {this, &Leaky::On};
            Events::GameFailed += {this, &Leaky::On};
        }
        void On() { ++*calls; }
    };
    auto& kept = engine::GameObject::Create("kept").AddComponent<Subscribed>();
    auto& leaky = engine::GameObject::Create("leaky").AddComponent<Leaky>();
    // Set after AddComponent, because Awake has already subscribed by then. No event may be raised
    // before this line, since On writes through the pointer.
    leaky.calls = &calls;
    Events::GameStart.Call();
    ASSERT_EQ(calls, 1);

    engine::DestroyImmediate(leaky.GetGameObject());
    EXPECT_EQ(log.Count("on \"leaky\" was destroyed while still subscribed to GameStart", LogLevel::Error),
              1u);
    EXPECT_EQ(log.Count("still subscribed to GameFailed", LogLevel::Error), 1u);
    Events::GameStart.Call(); // would touch a dead receiver if the entry had stayed
    Events::GameFailed.Call();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept.calls, 2) << "only the dead receiver's entries go";
    EXPECT_TRUE(Events::GameFailed.subscribers.empty());

    // A later component at the same address starts clean.
    engine::DestroyImmediate(kept.GetGameObject());
    auto& again = engine::GameObject::Create("again").AddComponent<Subscribed>();
    Events::GameStart.Call();
    EXPECT_EQ(again.calls, 1);
    // Still just the two errors from the leaky component. The new one inherits nothing, even if it
    // reuses an old address.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2u);
}

TEST_F(EventHub, ReceiversDestroyedDuringACallAreNotRunAndNoOtherRunsTwice) {
    // The last subscriber runs first; it destroys the one in the middle, and a later handler
    // removes the first one by hand. Positions must not shift under the walk.
    int calls = 0;
    struct Victim : engine::Component {
        int* calls = nullptr;
        void On() { ++*calls; }
    };
    std::vector<std::string> order;
    Handler first{&order, "first"};
    auto& victim = engine::GameObject::Create("victim").AddComponent<Victim>();
    victim.calls = &calls;
    struct Killer {
        engine::GameObject* victim;
        Event<>* ev;
        Handler* first;
        std::vector<std::string>* order;
        // Covers both ways an entry can leave in the middle of a walk: its receiver is destroyed,
        // or someone removes it by hand.
        void On() {
            order->push_back("killer");
            engine::DestroyImmediate(*victim);
            *ev -= {first, &Handler::On};
        }
    };
    Killer killer{&victim.GetGameObject(), &Events::GameStart, &first, &order};
    // Subscribed in reverse of the running order: the killer comes last and runs first, with the
    // victim and the first handler still ahead of the walk.
    Events::GameStart += {&first, &Handler::On};
    Events::GameStart += {&victim, &Victim::On};
    Events::GameStart += {&killer, &Killer::On};

    Events::GameStart.Call();
    EXPECT_EQ(order, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(calls, 0);
    // Of three entries only the killer's is left.
    EXPECT_EQ(Events::GameStart.subscribers.size(), 1u) << "marked entries go when the call ends";
    // One error, for the victim. The handler removed by hand followed the pairing rule and is not
    // reported.
    EXPECT_EQ(log.Count("still subscribed to GameStart", LogLevel::Error), 1u);
    // The killer is a local object, so its entry must leave the static event before the test
    // returns.
    Events::GameStart -= {&killer, &Killer::On};
}
