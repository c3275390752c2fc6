// The named object pool in one screen: a pool copies its template only when it has no idle
// object, lends objects active and placed, and takes them back switched off for the next Get,
// so a game that spawns and clears things every run stops making objects after the first.
// Lent objects are held by handle between frames, as any scene object.
//   build/debug/examples/example_object_pool
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"

using namespace engine;

// Falls while lent; a pooled object's OnEnable is where it starts afresh.
class Coin : public Component {
public:
    int lent = 0;
    void OnEnable() override { ++lent; }
    void Update() override { GetTransform().Translate({0, -Time::DeltaTime(), 0}); }
};

int main() {
    Runtime runtime;
    EngineServices services(runtime); // the pool service comes with it
    HeadlessDriver driver(runtime);

    // A template is a recipe; the holder is an ordinary scene object the idle coins wait under.
    auto coin = std::make_shared<Template>("Coin", [](GameObject& root) { root.AddComponent<Coin>(); });
    ObjectPool::Define(
        {.name = "Coins", .prefab = coin, .holder = GameObject::Create("CoinsHolder").GetTransform()});

    // Two "runs": each lends three coins, plays a second and hands them all back.
    std::vector<Ref<GameObject>> first;
    for (int run = 1; run <= 2; ++run) {
        std::vector<Ref<GameObject>> coins;
        for (int i = 0; i < 3; ++i)
            coins.emplace_back(ObjectPool::Get("Coins", {static_cast<float>(i), 5, 0}));
        driver.Run(60);
        for (const Ref<GameObject>& c : coins)
            if (c) ObjectPool::Return(*c);
        std::printf("run %d: %zu coins made, %zu idle\n", run, services.pools.LiveCount("Coins"),
                    services.pools.IdleCount("Coins"));
        if (run == 1)
            first = coins;
        else if (coins != first)
            return 1; // the same three objects, lent again in the order made
    }
    if (!first[0]) return 1;
    const int lent = first[0]->GetComponent<Coin>()->lent;
    // Each Get placed it at y = 5 again, so it fell one second's worth in the second run only.
    const float y = first[0]->GetTransform().Position().y;
    std::printf("the first coin was lent %d times and rests idle at y = %.2f\n", lent,
                static_cast<double>(y));
    const bool placed = y > 3.9f && y < 4.1f;
    const bool reused = services.pools.LiveCount("Coins") == 3 && services.pools.IdleCount("Coins") == 3;
    return reused && lent == 2 && placed ? 0 : 1;
}
