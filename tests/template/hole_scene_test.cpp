// The "Hole" scene played the way a player plays it: a level run to its finish and won, coins
// banked from swallowed coins, the next level laid out after the tap, a tap at the worst
// moments, a reset while the hole is still enlarged, a bomb swallowed losing the run, every
// shipped level won in a row by the bot, and each coin's shadow under it in every load.
#include <gtest/gtest.h>

#include "content/common/BlobShadow.h"
#include "content/common/LevelStars.h"
#include "content/hole/CoinCatch.h"
#include "content/hole/HoleBot.h"
#include "content/hole/HoleGrowth.h"
#include "content/hole/HoleLevels.h"
#include "content/hole/HoleRunStats.h"
#include "content/hole/SwallowPop.h"
#include "framework/Events.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/Player.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"
#include "template/hole/HoleIncreaser.h"
#include "template/hole/HoleMaterialUpdater.h"
#include "template/obstacles/GameLayers.h"
#include "template/settings/GenerationManager.h"
#include "tests/template/HoleSceneKit.h"

using engine::GameObject;
using Torvane::Events;

namespace {

struct Snapshot {
    std::size_t obstacles, roads;
    float holeScale, holeX, playerZ, progress;
    int swallowed;
    bool increased;
    std::string score;
};

// Reads the state through scene lookups that are dereferenced directly, so call it only once the
// scene is loaded. Obstacles here means cubes still outside the hole: black obstacles and coins
// are left out, and so is a cube already moved to the in-hole layer.
Snapshot Take() {
    Snapshot s{};
    s.obstacles = 0;
    using Torvane::Pool::PoolsManager;
    for (auto* o : PoolsManager::GetActiveElements<Gulfway::ObstacleCube>())
        if (o->GetGameObject().Layer() != Gulfway::GameLayers::ObstacleInHole) ++s.obstacles;
    s.roads = PoolsManager::GetActiveElements<Gulfway::Road>().size();
    const auto f = content::hole::CurrentFigures();
    s.holeScale = f.holeScale;
    s.swallowed = f.swallowed;
    s.progress = f.progress;
    s.holeX = GameObject::Find(names::Hole)->GetTransform().LocalPosition().x;
    s.playerZ = Player::GetInstance()->GetPositionZ();
    s.increased =
        GameObject::Find(content::hole::HoleVisualName)->GetComponent<Gulfway::HoleIncreaser>()->isIncreased;
    return s;
}

// Serves as the failure text of the error-count checks, so a failed count also shows which
// messages were logged.
std::string Errors(const engine::LogCapture& log) {
    std::string out;
    for (const auto& e : log.Entries())
        if (e.level >= engine::LogLevel::Error) out += e.message + "\n";
    return out;
}

// The hole's scale, x, catch count and enlarged flag have fixed start values; obstacles, roads and
// player z depend on the level, so they are compared with a snapshot taken before the first tap of
// the same level.
void ExpectFresh(const Snapshot& fresh, const Snapshot& now) {
    EXPECT_EQ(now.obstacles, fresh.obstacles);
    EXPECT_EQ(now.roads, fresh.roads);
    EXPECT_EQ(now.holeScale, 1.0f);
    EXPECT_EQ(now.holeX, 0.0f);
    EXPECT_EQ(now.playerZ, fresh.playerZ);
    EXPECT_EQ(now.swallowed, 0);
    EXPECT_FALSE(now.increased);
}

} // namespace

class HoleSceneRuns : public holetest::HoleScene {};

TEST_F(HoleSceneRuns, TheFirstLevelRunsToItsFinishWinsAndTheTapLaysOutTheSecond) {
    Load();
    Frames(3); // the sets spawn over their first frames
    const Snapshot fresh = Take();
    EXPECT_EQ(fresh.roads, 2u);
    EXPECT_GT(fresh.obstacles, 50u);
    // The first level has no bombs and no loose crates: what it lays out is cubes and coins.
    const std::size_t laidOut =
        fresh.obstacles + Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCoin>().size();
    const float finishZ = GameObject::Find(names::Finish)->GetTransform().Position().z;
    EXPECT_EQ(finishZ, static_cast<float>(Gulfway::LevelsManager::GetLevelLength()));
    EXPECT_FALSE(log.Contains("LevelLoader")) << "the hole lays no map image";

    Tap();
    const int frames = RunUntil([] { return GameManager::IsGameSucceed(); }, 60 * 60);
    ASSERT_TRUE(GameManager::IsGameSucceed());
    // 7.5 units a second up to the finish.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, finishZ / 7.5f, 0.2f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level", 0), 1);
    EXPECT_NEAR(content::hole::CurrentFigures().progress, 1.0f, 0.02f);
    EXPECT_GT(content::hole::CurrentFigures().swallowed, 0) << "the hole in the middle meets the middle sets";
    EXPECT_LE(Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::Road>().size(), 3u);
    // A hole never steered misses the sets off the middle: one star, "N of" all laid out.
    const content::LevelStars* stars = content::LevelStars::Instance();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Stars(), 1);
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), std::to_string(Take().swallowed));
    EXPECT_EQ(GameObject::Find(content::hole::RunStatsName)
                  ->GetComponent<content::hole::HoleRunStats>()
                  ->txtOf->GetText(),
              "OF " + std::to_string(laidOut) + " SWALLOWED");
    EXPECT_EQ(stars->best->GetText(),
              "BEST 1 STAR, " + std::to_string(Take().swallowed) + " OF " + std::to_string(laidOut));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("hole.level1.stars", 0), 1);
    Frames(1);
    Tap(); // one frame after the win
    Frames(2);
    EXPECT_EQ(stars->Stars(), 0) << "a reset takes the last win's stars away";
    EXPECT_FALSE(GameManager::IsGameStarted());
    EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), 1);
    EXPECT_EQ(GameObject::Find(names::Finish)->GetTransform().Position().z,
              static_cast<float>(Gulfway::LevelsManager::GetLevelLength()));
    EXPECT_EQ(Take().roads, 2u);
    EXPECT_EQ(Take().swallowed, 0);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u) << Errors(log);
}

TEST_F(HoleSceneRuns, SwallowedCoinsBankTheirCoinsAndTheHudShowsThem) {
    Load();
    Tap();
    Frames(2);
    // A finger down and a drag: the hole heads for the middle coin line (x 1.5) of the first level.
    services->input.QueuePointerDown(Centre());
    Frames(1);
    // No release is queued after this move, so the finger stays down for the rest of the run and
    // the hole should keep to the coin line.
    services->input.QueuePointerMove(Centre() + engine::Vector2(6, 0));
    Frames(3);
    EXPECT_NEAR(Hole().LocalPosition().x, 1.5f, 0.1f);
    RunUntil([] { return GameManager::IsGameSucceed(); }, 60 * 60);
    const auto f = content::hole::CurrentFigures();
    // The fixture gives the services a new, empty settings map, so nothing was banked earlier and
    // the total must equal this run's coins.
    EXPECT_EQ(f.runCoins, Gulfway::CoinManager::GetCoinsCount());
    // Coins come in whole multiples of CoinValue; a remainder would mean that a catch was banked
    // only in part.
    EXPECT_EQ(f.runCoins % content::hole::CoinValue, 0);
    EXPECT_GT(f.runCoins, 0);
    EXPECT_EQ(UI::In()->txtCoinAmount->GetText(), std::to_string(f.runCoins));
    EXPECT_EQ(UI::In()->txtTotalScore->GetText(), std::to_string(f.runCoins));
    EXPECT_EQ(UI::In()->successMultiplierText->GetText(), std::to_string(f.swallowed));
}

TEST_F(HoleSceneRuns, AResetWhileTheHoleIsEnlargedPutsEverythingBackAsAtTheStart) {
    Load();
    Frames(3);
    const Snapshot fresh = Take();
    const engine::Vector4 freshFeed = GameObject::Find(names::Hole)
                                          ->GetComponent<Gulfway::HoleMaterialUpdater>()
                                          ->materials[0]
                                          ->GetVector("_HolePosition");
    Tap();
    Frames(240);                // well into the level, things swallowed
    for (int i = 0; i < 6; ++i) // a burst of catches: the hole grows
        Events::ObstacleHitLayerChanger.Call();
    Frames(20);
    ASSERT_GT(HoleVisual().LocalScale().x, 1.3f);
    // Each catch shows a "+1" over the hole and sparkles; the reset clears them mid-flight.
    auto* pop = GameObject::Find(content::hole::HoleVisualName)->GetComponent<content::hole::SwallowPop>();
    ASSERT_NE(pop, nullptr);
    const auto shown = [pop] {
        return std::count_if(pop->labels.begin(), pop->labels.end(),
                             [](const auto& label) { return label && label->GetColor().a > 0.05f; });
    };
    EXPECT_EQ(shown(), content::hole::PopLabels) << "six catches, six \"+1\"s still rising";
    EXPECT_TRUE(pop->sparkles->IsPlaying());
    // What it swallowed it keeps: wider, its cut with it, and the camera further back.
    engine::Transform& hole = GameObject::Find(names::Hole)->GetTransform();
    auto* cut = hole.GetGameObject().GetComponent<Gulfway::HoleMaterialUpdater>();
    const float grown = hole.LocalScale().x;
    EXPECT_GT(grown, 1.0f + 5 * content::hole::GrowthPerCatch);
    EXPECT_FLOAT_EQ(cut->radius, 1.5f * grown);
    const float eyeHeight = engine::Camera::Main()->GetTransform().LocalPosition().y;
    EXPECT_GT(eyeHeight, 13.0f);
    Frames(60);
    EXPECT_GE(hole.LocalScale().x, grown) << "the quick-catch effect ends, the growth stays";
    services->input.QueueKeyTap(engine::KeyCode::R);
    Frames(3);
    ExpectFresh(fresh, Take());
    EXPECT_EQ(hole.LocalScale().x, 1.0f);
    EXPECT_EQ(cut->radius, 1.5f);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(pop->sparkles->IsPlaying());
    auto* grow = GameObject::Find(content::hole::HoleVisualName)->GetComponent<Gulfway::HoleIncreaser>();
    EXPECT_EQ(grow->holeMaterial->GetFloat("_ColorSaturation"), 0.0f);
    EXPECT_EQ(GameObject::Find(names::Hole)
                  ->GetComponent<Gulfway::HoleMaterialUpdater>()
                  ->materials[0]
                  ->GetVector("_HolePosition"),
              freshFeed);
    Frames(120); // nothing left over from the effect brings it back
    EXPECT_EQ(HoleVisual().LocalScale().x, 1.0f);
    EXPECT_EQ(grow->holeMaterial->GetFloat("_ColorSaturation"), 0.0f);
}

TEST_F(HoleSceneRuns, AHoleLeftAloneSwallowsABombOnTheSecondLevelAndTheTapRetriesIt) {
    engine::PlayerPrefs::SetInt("level", 1);
    Load();
    Frames(3);
    ASSERT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), 1);
    const Snapshot fresh = Take();
    int failed = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&failed};
    Events::GameFailed += {&counter, &Counter::On};
    Tap();
    RunUntil([] { return !GameManager::IsRunning() && GameManager::IsGameStarted(); }, 60 * 60);
    Events::GameFailed -= {&counter, &Counter::On};
    ASSERT_TRUE(GameManager::IsGameFailed()) << "only taps: the hole goes straight into the bombs";
    EXPECT_EQ(failed, 1);
    EXPECT_LT(content::hole::CurrentFigures().progress, 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level", 0), 1) << "nothing won";
    Frames(60); // more bombs may fall in after the loss; the run is lost once
    EXPECT_EQ(failed, 1);
    Tap();
    Frames(3);
    EXPECT_FALSE(GameManager::IsGameStarted());
    EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), 1) << "the same level again";
    ExpectFresh(fresh, Take());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u) << Errors(log);
}

TEST_F(HoleSceneRuns, EveryShippedLevelLaysOutAndIsWonInARowByTheBotThenTheFirstComesBack) {
    Load();
    const int levels = Gulfway::LevelsManager::GetLevelsCount();
    ASSERT_GE(levels, 5);
    content::hole::HoleBot bot(services->input);
    int frame = 0;
    auto play = [&](auto done) {
        for (int n = 0; n < 60 * 60 && !done(); ++n) {
            bot.BeforeFrame(frame++);
            Frames(1);
        }
    };
    for (int level = 0; level <= levels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), level % levels);
        Frames(3);
        EXPECT_GT(Take().obstacles, 20u);
        play([] { return GameManager::IsGameFailed() || GameManager::IsGameSucceed(); });
        ASSERT_TRUE(GameManager::IsGameSucceed()) << "steered clear of every bomb";
        EXPECT_EQ(engine::PlayerPrefs::GetInt("level", 0), level + 1);
        play([] { return !GameManager::IsGameStarted(); }); // the bot's tap on
    }
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0u) << Errors(log);
}

TEST_F(HoleSceneRuns, EachCoinOnTheRoadHasItsShadowUnderItInEveryLoadOfTheScene) {
    // The coins outlive a scene load in their pool; their shadows must too.
    for (int load = 0; load < 2; ++load) {
        Load();
        Frames(3);
        Tap();
        Frames(90);
        // The coins out now (one made this frame has its shadow follow from the next).
        const auto out = Torvane::Pool::PoolsManager::GetActiveElements<Gulfway::ObstacleCoin>();
        Frames(1);
        std::map<const engine::Transform*, const content::BlobShadow*> shadows;
        for (GameObject* root : runtime.Roots())
            if (const auto* shadow = root->GetComponent<content::BlobShadow>()) {
                const engine::Transform* target = shadow->target.Get();
                shadows[target] = shadow;
                if (target && !target->GetGameObject().ActiveInHierarchy()) {
                    EXPECT_FALSE(shadow->GetComponent<engine::Renderer>()->Enabled())
                        << "a shadow drawn for " << target->GetGameObject().Name() << " back in its pool";
                }
            }
        std::size_t coins = 0;
        for (auto* coin : out) {
            const engine::Transform& t = coin->GetTransform();
            if (!coin->GetGameObject().ActiveInHierarchy() || t.Position().y < 0) continue;
            ++coins;
            const auto found = shadows.find(&t);
            ASSERT_NE(found, shadows.end()) << "load " << load << ": a coin without its shadow";
            const engine::Transform& disc = found->second->GetTransform();
            EXPECT_TRUE(found->second->GetComponent<engine::Renderer>()->Enabled());
            EXPECT_NEAR(disc.Position().x, t.Position().x, 1e-4f);
            EXPECT_NEAR(disc.Position().z, t.Position().z, 1e-4f);
            EXPECT_NEAR(disc.Position().y, content::BlobShadowAbove, 1e-4f) << "on the road";
        }
        EXPECT_GT(coins, 10u) << "load " << load;
    }
}
