// Tile reactions: the road-down volume showing exactly the collected cubes, the recycler
// behind the runner, the borders, black cubes, coin cubes, cube destroyers and the break
// burst's timer.
#include <gtest/gtest.h>

#include "framework/Events.h"
#include "game/common/Layers.h"
#include "game/flow/GameManager.h"
#include "game/stack/BlackCube.h"
#include "game/stack/BorderKiller.h"
#include "game/stack/CoinCube.h"
#include "game/stack/CubeDestroyer.h"
#include "game/stack/TowerEffects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;

// Checks how tiles react to the runner, the tower and one another, partly by running frames so
// that the volumes act for themselves and partly by calling a component's contact method directly.
// Pooled tiles that are broken or collected are switched off rather than destroyed, so a test can
// go on reading them; lent particles and played clips show the side effects. SetUp loads an empty
// level without a tap, so a test that needs the runner moving has to tap first.
class TileReactions : public gametest::GameFixture {
protected:
    void SetUp() override {
        LoadRunner({runnertest::EmptyLevel(60)});
        Frames(3);
    }
    // Fills in only the object and its transform; the other fields keep their defaults, so this
    // suits reactions that need nothing else from a contact.
    static Collision ContactWith(GameObject& other) {
        Collision c;
        c.gameObject = other;
        c.transform = other.GetTransform();
        return c;
    }
    std::size_t Plays(const char* clip) const {
        std::size_t n = 0;
        for (const auto& p : services->audio.Played())
            n += p.clip == clip;
        return n;
    }
};

TEST_F(TileReactions, TheTowerShowsExactlyTheCubesAboveTheRoad) {
    EXPECT_EQ(CubeEnabler::VisibleTowerCubes(), 0);
    // The totals go down as well as up (10, 4, 0, then 25), so cubes must be hidden again as well
    // as shown. A total of 3 puts the tower 0.75 above its start.
    for (int total : {1, 3, 10, 4, 0, 25}) {
        Stacks().SetLocalPosition({0, kTowerStart + 0.25f * static_cast<float>(total), 0.25f});
        Frames(2);
        EXPECT_EQ(CubeEnabler::VisibleTowerCubes(), total);
    }
    // Only tower cubes are switched: a cube tile put into the volume keeps its renderer.
    GameObject& tile = ObjectPool::Get("Cubes", Named("RoadDown").GetTransform().Position());
    Frames(2);
    EXPECT_TRUE(RendererOn(tile));
}

TEST_F(TileReactions, TheRecyclerTakesBackTheTilesTheRunnerHasPassed) {
    Tap();
    const std::size_t road = LentCount("RoadBlocksHolder");
    Frames(300); // about 55 units
    // Every row the recycler swept over (from just behind the start to just behind the
    // runner) is back in its pool; the rows ahead are still out.
    const float z = PlayerT().Position().z;
    std::size_t ahead = 0;
    for (GameObject* block : Lent("RoadBlocksHolder")) {
        const float bz = block->GetTransform().Position().z;
        // With z near 55 this covers rows from -17 to about 36. At 3 units a row that is some 18
        // rows of four blocks, which is where the 4 * 18 below comes from.
        EXPECT_FALSE(bz > -17 && bz < z - 18.6f) << "a passed row at z = " << bz << " is still out";
        ahead += bz > z ? 1 : 0;
    }
    EXPECT_LE(LentCount("RoadBlocksHolder"), road - 4 * 18);
    // A separator goes only once the runner is past its far end, not when it reaches its middle.
    Loader().SpawnTileAt({141, 198, 63, 255}, static_cast<int>(z / 3) + 2, 2, 2.0f);
    GameObject& separator = *Lent("SeparatorHolders").at(0);
    const float pz = separator.GetTransform().Position().z;
    // At 20 units behind, a road block would already be back in its pool (the limit above is
    // 18.6), but the separator must still be out; by 33 it must be gone.
    driver.RunUntil([&] { return PlayerT().Position().z > pz + 20; }, 300);
    EXPECT_TRUE(separator.ActiveSelf());
    driver.RunUntil([&] { return PlayerT().Position().z > pz + 33; }, 300);
    EXPECT_FALSE(separator.ActiveSelf());
    // Both z and the count were taken after the first 300 frames, so the later running does not
    // matter. For z = 55 the rows from 57 to 456 are (456 - 55) / 3 + 1 = 134, or 536 blocks.
    EXPECT_EQ(ahead, 4u * static_cast<std::size_t>((456 - static_cast<int>(z)) / 3 + 1));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(TileReactions, ABorderBreaksCubesThatReachItAndEndsTheRunForTheMagnet) {
    GameObject& border = Named("BorderLeft");
    // Lent right at the left border and before any tap: the border breaks cubes even while the run
    // has not started.
    GameObject& cube = ObjectPool::Get("Cubes", {-5.6f, 0, 20});
    Frames(2);
    EXPECT_FALSE(cube.ActiveSelf());
    EXPECT_EQ(Plays("black"), 1u);
    ASSERT_EQ(LentCount("CubeParticlesHolder"), 1u);
    EXPECT_EQ(Lent("CubeParticlesHolder")[0]->GetTransform().Position(), Vector3(-5.6f, 0, 20));

    Tap();
    Frames(1);
    // Two objects are needed: the contact comes from the one on the magnet layer, but the player
    // is moved to the position of the one named "magnet".
    GameObject& magnet = GameObject::Create("magnet");
    magnet.GetTransform().SetPosition({2, 0.5f, 40});
    GameObject& hole = GameObject::Create("HoleMagnet");
    hole.SetLayer(layers::Magnet);
    border.GetComponent<BorderKiller>()->OnTriggerEnter(hole.AddComponent<BoxCollider>());
    EXPECT_EQ(PlayerT().Position(), Vector3(2, 0.5f, 40));
    EXPECT_TRUE(GameManager::isGameFailed);
}

TEST_F(TileReactions, ABreakBurstReturnsItsParticlesAfterItsOwnTime) {
    TowerEffects::BreakBurst({0, 1, 10});
    Frames(6); // 0.1 s
    TowerEffects::BreakBurst({3, 1, 10});
    // Each call moves time on before it counts, so the checks below depend on their order. Frames
    // are counted from the first burst: it returns on frame 34, and the second, made 6 frames
    // later, on frame 40.
    auto lentAt = [&](int frames) {
        Frames(frames);
        return LentCount("CubeParticlesHolder");
    };
    // Each timer starts on the frame after its burst and runs 33 frames (0.55 s).
    EXPECT_EQ(lentAt(0), 2u);
    EXPECT_EQ(lentAt(27), 2u); // frame 33
    EXPECT_EQ(lentAt(1), 1u);  // frame 34: the first is back
    EXPECT_EQ(lentAt(5), 1u);  // frame 39
    EXPECT_EQ(lentAt(1), 0u);  // frame 40: the second too
}

TEST_F(TileReactions, ABlackCubeBreaksOnlyCubesAndBurstsInTheirColour) {
    GameObject& black = GameObject::Create("Black");
    auto& reaction = black.AddComponent<BlackCube>();
    GameObject& cube = ObjectPool::Get("Cubes", {0, 0, 30});
    // Both tiles come from the same pool, so the name is what tells them apart here: "Cube" breaks
    // and "Box" stays.
    cube.SetName("Cube");
    GameObject& other = ObjectPool::Get("Cubes", {3, 0, 30});
    other.SetName("Box");
    reaction.OnCollisionEnter(ContactWith(other));
    EXPECT_TRUE(other.ActiveSelf());
    EXPECT_EQ(LentCount("CubeParticlesHolder"), 0u);
    reaction.OnCollisionEnter(ContactWith(cube));
    EXPECT_FALSE(cube.ActiveSelf());
    auto bursts = Lent("CubeParticlesHolder");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->GetTransform().Position(), Vector3(0, 0, 30));
    EXPECT_EQ(bursts[0]->GetComponent<ParticleSystemRenderer>()->SharedMaterial()->GetColor(),
              cube.GetComponent<Renderer>()->SharedMaterial()->GetColor());
    EXPECT_EQ(Plays("black"), 1u);
}

TEST_F(TileReactions, ACoinCubeIgnoresEverySecondContactAndStartsFreshFromItsPool) {
    // The template holds nothing but the component, with no collider, so the only contacts are the
    // ones reported below.
    auto coinCube =
        std::make_shared<Template>("CoinCube", [](GameObject& root) { root.AddComponent<CoinCube>(); });
    ObjectPool::Define({"CoinCubes", coinCube, Named("CoinsHolder").GetTransform()});
    GameObject& collector = GameObject::Create("CoinCollector");
    collector.SetLayer(layers::Collector);
    GameObject& bystander = GameObject::Create("Bystander");

    GameObject& coin = ObjectPool::Get("CoinCubes", {0, 0, 12});
    auto& cc = *coin.GetComponent<CoinCube>();
    // Contacts alternate whoever makes them: the bystander uses up the first, the collector's is
    // then skipped as the second, and the collector's next one, the third, collects.
    cc.OnCollisionEnter(ContactWith(bystander)); // counted, not collected
    cc.OnCollisionEnter(ContactWith(collector)); // the ignored second contact
    EXPECT_TRUE(coin.ActiveSelf());
    cc.OnCollisionEnter(ContactWith(collector));
    EXPECT_FALSE(coin.ActiveSelf());
    EXPECT_EQ(Plays("coin"), 1u);
    EXPECT_EQ(LentCount("CoinEffectsHolder"), 1u);

    // The pool lends the same object again. Its last contact was one that counted, so if that
    // state were kept the next contact would be skipped; it must be cleared by the time the coin
    // is lent.
    GameObject& again = ObjectPool::Get("CoinCubes", {0, 0, 15});
    EXPECT_EQ(&again, &coin);
    EXPECT_FALSE(again.GetComponent<CoinCube>()->IsInCollision());
    again.GetComponent<CoinCube>()->OnCollisionEnter(ContactWith(collector));
    EXPECT_FALSE(again.ActiveSelf()) << "the first contact after leaving the pool collects";
}

TEST_F(TileReactions, ACubeDestroyerDestroysWhatTouchesIt) {
    GameObject& destroyer = GameObject::Create("Destroyer");
    GameObject& victim = GameObject::Create("Victim");
    // The plain reference must not be used once the object is destroyed, so a Ref, which then
    // tests false, is what the check reads after the frame has run.
    Ref<GameObject> ref(victim);
    destroyer.AddComponent<CubeDestroyer>().OnCollisionEnter(ContactWith(victim));
    Frames(1);
    EXPECT_FALSE(ref);
}
