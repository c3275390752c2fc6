// Skin ownership and selection on the settings store: a fresh install, unlocking and selecting
// with their errors and stored texts, the events, the materials, bad saves, and a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Events.h"
#include "game/skins/InvalidOperationError.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/GameFixture.h"

using namespace engine;
using Gulfway::SkinChanger;
using Gulfway::SkinInfo;
using Gulfway::SkinManager;
using Gulfway::SkinsSettings;
using Torvane::Events;

namespace {

// Checks which skins are owned and worn, and what reaches the settings store along the way. The
// event handlers are plain functions, so they write to the running test's list through this
// pointer, which the fixture sets before subscribing them. A test may first put values in the
// store; Launch then builds a manager and a changer on the shared catalogue. Destroying the scene
// objects and launching again plays a restart.
std::vector<std::string>* gEvents = nullptr;
// The mark is added when the Skins key exists at the moment of the event, so on a first unlock its
// absence shows that the set was not yet written.
void BallUnlocked(int i) {
    gEvents->push_back("BallUnlocked " + std::to_string(i) +
                       (PlayerPrefs::HasKey("Skins") ? " (stored)" : ""));
}
void HoleUnlocked(int i) {
    gEvents->push_back("HoleUnlocked " + std::to_string(i));
}
void BallSelected(int i) {
    gEvents->push_back("BallSelected " + std::to_string(i));
}
// Records the value stored at the moment of the event, or -1 for none, which shows that the
// selection is stored before its event is raised.
void HoleSelected(int i) {
    gEvents->push_back("HoleSelected " + std::to_string(i) + " stored " +
                       std::to_string(PlayerPrefs::GetInt("Hole", -1)));
}

// Ball skins are 0 to 3 and hole skins 5 to 7. The ranges must not overlap, since one owned set
// holds both kinds and TextureOf looks an index up without its kind. Prices follow the index: hole
// skin 6 costs 50 * 6 = 300.
std::shared_ptr<SkinsSettings> Catalogue() {
    auto s = std::make_shared<SkinsSettings>();
    s->defalutBallSkinIndex = 0;
    s->defaultHoleSkinIndex = 5;
    const auto skin = [](int index, int price) {
        return SkinInfo{index, price, std::make_shared<Texture>(1, 1), std::make_shared<Texture>(2, 2)};
    };
    for (int i : {0, 1, 2, 3})
        s->ballSkins.push_back(skin(i, 100 * i));
    for (int i : {5, 6, 7})
        s->holeSkins.push_back(skin(i, 50 * i));
    return s;
}

// A call that does not throw gives a fixed text, so a missing error shows up as a mismatch.
template <class F>
std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

class Skins : public gametest::GameFixture {
protected:
    Skins() {
        gEvents = &events;
        Events::BallSkinUnlocked += BallUnlocked;
        Events::HoleSkinUnlocked += HoleUnlocked;
        Events::BallSkinSelected += BallSelected;
        Events::HoleSkinSelected += HoleSelected;
    }
    // The events outlive the fixture, so handlers left on would write to a list that is gone.
    ~Skins() override {
        Events::BallSkinUnlocked -= BallUnlocked;
        Events::HoleSkinUnlocked -= HoleUnlocked;
        Events::BallSkinSelected -= BallSelected;
        Events::HoleSkinSelected -= HoleSelected;
    }

    /// A SkinManager (and a SkinChanger on two fresh materials) made the way a scene makes
    /// them: fields first, then the creation step.
    void Launch() {
        GameObject& go = GameObject::Create("Skins");
        // While inactive the object holds back its creation step; on an active one the manager
        // would be created before it had its settings.
        go.SetActive(false);
        go.AddComponent<SkinManager>().skinsSettings = catalogue;
        auto& changer = go.AddComponent<SkinChanger>();
        changer.ballMaterial = ball;
        changer.holeMaterial = hole;
        go.SetActive(true);
        Frames(1); // first-active step: the current skins go on
    }

    std::vector<std::string> events;
    std::shared_ptr<SkinsSettings> catalogue = Catalogue();
    TexturePtr ballStart = std::make_shared<Texture>(4, 4), holeStart = std::make_shared<Texture>(4, 4);
    MaterialPtr ball = std::make_shared<Material>(), hole = std::make_shared<Material>();
    // The starting textures belong to no skin, so a restored material can be told from one that
    // wears a default.
    void SetUp() override {
        ball->SetMainTexture(ballStart);
        hole->SetMainTexture(holeStart);
    }
    [[nodiscard]] TexturePtr TextureOf(int index) const {
        for (const auto* list : {&catalogue->ballSkins, &catalogue->holeSkins})
            for (const SkinInfo& s : *list)
                if (s.index == index) return s.skinTexture;
        return nullptr;
    }
};

} // namespace

TEST_F(Skins, AFreshInstallOwnsAndWearsTheDefaultsAndStoresNothing) {
    Launch();
    EXPECT_TRUE(SkinManager::IsSkinUnlocked(0));
    EXPECT_TRUE(SkinManager::IsSkinUnlocked(5));
    EXPECT_FALSE(SkinManager::IsSkinUnlocked(1));
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 5}));
    EXPECT_FALSE(PlayerPrefs::HasKey("Skins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Ball"));
    EXPECT_EQ(SkinManager::GetBallCurrentSkin().index, 0);
    EXPECT_EQ(SkinManager::GetHoleCurrentSkin().index, 5);
    EXPECT_EQ(ball->MainTexture(), TextureOf(0));
    EXPECT_EQ(hole->MainTexture(), TextureOf(5));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// The stored text holds the whole set, defaults first and then the order of unlocking: [0,5]
// becomes [0,5,3] and later [0,5,3,6,42]. The list that contains the index decides which event is
// raised.
TEST_F(Skins, UnlockingAddsTheSkinRaisesItsKindsEventThenStoresTheSet) {
    Launch();
    SkinManager::UnlockSkin(3);
    EXPECT_EQ(PlayerPrefs::GetString("Skins"), R"({"array":[0,5,3]})");
    SkinManager::UnlockSkin(6);
    SkinManager::UnlockSkin(42); // in no list: owned, but no event
    EXPECT_EQ(PlayerPrefs::GetString("Skins"), R"({"array":[0,5,3,6,42]})");
    EXPECT_EQ(events, (std::vector<std::string>{"BallUnlocked 3", "HoleUnlocked 6"}))
        << "the handlers run before the set is stored";

    // A second unlock throws, and so does unlocking a default; both leave the set and the events
    // as they were.
    EXPECT_EQ(ErrorOf([] { SkinManager::UnlockSkin(3); }), "Skin with 3 index has been unlocked.");
    EXPECT_THROW(SkinManager::UnlockSkin(0), Gulfway::InvalidOperationError);
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 5, 3, 6, 42}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Skins, SelectingNeedsOwnershipStoresTheKindsKeyAndDressesItsMaterial) {
    Launch();
    EXPECT_EQ(ErrorOf([] { SkinManager::SelectSkin(7); }), "Skin with index 7 in not unlocked.");
    EXPECT_FALSE(PlayerPrefs::HasKey("Hole"));
    EXPECT_TRUE(events.empty());

    SkinManager::UnlockSkin(7);
    SkinManager::UnlockSkin(2);
    events.clear();
    SkinManager::SelectSkin(7);
    SkinManager::SelectSkin(2);
    EXPECT_EQ(events, (std::vector<std::string>{"HoleSelected 7 stored 7", "BallSelected 2"}));
    EXPECT_EQ(PlayerPrefs::GetInt("Hole"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Ball"), 2);
    EXPECT_EQ(hole->MainTexture(), TextureOf(7));
    EXPECT_EQ(ball->MainTexture(), TextureOf(2));

    SkinManager::UnlockSkin(42);
    events.clear();
    SkinManager::SelectSkin(42); // owned but in no list: nothing happens
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("Ball"), 2);
}

// 5 is a hole skin, yet the ball lookup fails: each lookup searches its own kind's list and names
// that kind in the error.
TEST_F(Skins, AskingForASkinThatIsNotInTheCatalogueFailsWithItsKindsMessage) {
    Launch();
    EXPECT_EQ(ErrorOf([] { (void)SkinManager::GetBallSkin(5); }), "No such ball skin with index 5 found");
    EXPECT_EQ(ErrorOf([] { (void)SkinManager::GetHoleSkin(99); }), "No such hole skin with index 99 found");
    EXPECT_EQ(SkinManager::GetHoleSkin(6).price, 300);
    EXPECT_TRUE(SkinManager::BallSkinsContains(3));
    EXPECT_FALSE(SkinManager::HoleSkinsContains(3));
}

TEST_F(Skins, OwnershipAndSelectionSurviveARestartAndTheMaterialsGetTheirTexturesBack) {
    Launch();
    SkinManager::UnlockSkin(1);
    SkinManager::SelectSkin(1);
    SkinManager::UnlockSkin(6);
    SkinManager::SelectSkin(6);
    // Only the scene objects go, as on quitting; the store keeps the owned set and both
    // selections.
    runtime.DestroySceneObjects();
    EXPECT_EQ(ball->MainTexture(), ballStart) << "the changer puts back what the materials had";
    EXPECT_EQ(hole->MainTexture(), holeStart);

    Launch();
    EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 5, 1, 6}));
    EXPECT_EQ(SkinManager::GetBallCurrentSkin().index, 1);
    EXPECT_EQ(ball->MainTexture(), TextureOf(1));
    EXPECT_EQ(hole->MainTexture(), TextureOf(6));
}

// The texts fail in different ways: JSON cut short, no JSON at all, and well-formed JSON with a
// string among the numbers. Each time the owned set falls back to 0 and 5.
TEST_F(Skins, AnUnreadableOwnedSetIsLoggedTheDefaultsServeAndTheTextStaysUntilTheNextUnlock) {
    for (const char* bad : {R"({"array":[0,5)", "lots of skins", R"({"array":[0,"five"]})"}) {
        SCOPED_TRACE(bad);
        runtime.DestroySceneObjects();
        PlayerPrefs::SetString("Skins", bad);
        log.Clear();
        Launch();
        EXPECT_EQ(SkinManager::GetUnlockedSkinIndexes(), (std::vector<int>{0, 5}));
        EXPECT_EQ(log.Count(std::string("\"") + bad + "\"", LogLevel::Error), 1u)
            << "the error quotes the text";
        EXPECT_EQ(PlayerPrefs::GetString("Skins"), bad) << "nothing is lost before the next unlock";
        EXPECT_EQ(ball->MainTexture(), TextureOf(0)) << "the game goes on";
    }
    // The new set grows from the defaults that stood in, and its text replaces the unreadable one.
    SkinManager::UnlockSkin(2);
    EXPECT_EQ(PlayerPrefs::GetString("Skins"), R"({"array":[0,5,2]})");
}

// Ball and hole are resolved separately, so the lost 77 does not disturb the hole. Skin 6 is worn
// though no owned set is stored: a saved selection is looked up in the catalogue, not among the
// owned skins.
TEST_F(Skins, AStoredSelectionThatLeftTheCatalogueIsLoggedAndTheDefaultStandsIn) {
    PlayerPrefs::SetInt("Ball", 77);
    PlayerPrefs::SetInt("Hole", 6);
    Launch();
    EXPECT_EQ(log.Count("(77) is not in the skin catalogue", LogLevel::Error), 1u);
    EXPECT_EQ(SkinManager::GetBallCurrentSkin().index, 0);
    EXPECT_EQ(SkinManager::GetHoleCurrentSkin().index, 6);
    EXPECT_EQ(ball->MainTexture(), TextureOf(0));
    EXPECT_EQ(hole->MainTexture(), TextureOf(6));
    EXPECT_EQ(PlayerPrefs::GetInt("Ball"), 77) << "the stored value is kept";
}
