// The event hub in one screen: Torvane::Events holds the game's named events, one static field
// each. A component subscribes in Awake (+=) and unsubscribes in OnDestroy (-=), always as a
// pair, so a destroyed component is never called; a raiser calls the event without knowing who
// listens. Subscribers run newest first.
//   build/debug/examples/example_event_hub
#include <cstdio>
#include <string>

#include "framework/Events.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

using namespace engine;
using Torvane::Events;

// Counts coin changes and remembers the last skin chosen (an event with a payload).
class CoinLabel : public Component {
public:
    int changes = 0;
    int skin = -1;

    void Awake() override {
        Events::CoinCountChanged += {this, &CoinLabel::OnCoins};
        Events::BallSkinSelected += {this, &CoinLabel::OnSkin};
    }
    void OnDestroy() override { // the same pairs again remove them
        Events::CoinCountChanged -= {this, &CoinLabel::OnCoins};
        Events::BallSkinSelected -= {this, &CoinLabel::OnSkin};
    }

private:
    void OnCoins() {
        ++changes;
        std::printf("%s: coins changed (%d)\n", Name().c_str(), changes);
    }
    void OnSkin(int index) { skin = index; }
};

int main() {
    LogCapture log; // a component destroyed while still subscribed is logged as an error
    Runtime runtime;
    EngineServices services(runtime);
    HeadlessDriver driver(runtime);

    const Ref<CoinLabel> hud = GameObject::Create("HudLabel").AddComponent<CoinLabel>();
    const Ref<CoinLabel> shop = GameObject::Create("ShopLabel").AddComponent<CoinLabel>();
    driver.Step();

    Events::CoinCountChanged.Call(); // both hear it, the shop's first (newest subscriber)
    Events::BallSkinSelected.Call(3);

    // The shop closes: its OnDestroy unsubscribes at the end of the frame.
    if (!shop) return 1;
    Destroy(shop->GetGameObject());
    driver.Step();
    Events::CoinCountChanged.Call(); // only the HUD hears this one

    if (!hud || shop) return 1;
    std::printf("the HUD heard %d changes and skin %d; the shop is gone\n", hud->changes, hud->skin);
    const bool heard = hud->changes == 2 && hud->skin == 3;
    const bool onlyTheHudListens = Events::CoinCountChanged.subscribers.size() == 1;
    const bool paired = log.CountLevel(LogLevel::Error) == 0;
    return heard && onlyTheHudListens && paired ? 0 : 1;
}
