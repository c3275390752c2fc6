// The store in the runner, driven by taps where a player would press: opening from the start
// screen, the tabs over six buttons, the three looks, buying in order, too few coins, the
// info line's flashes, closing, the skin in use shown large, and a bought skin on the road after
// a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/common/SkinMaterials.h"
#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/skins/SkinManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace engine;
using Gulfway::CoinManager;
using Gulfway::SkinManager;
using Gulfway::UI::StoreButton;
using Torvane::Events;

namespace {

// The store tests press the real buttons, then compare the events raised, the look of the buttons
// and the stored state. The plain functions below have no fixture of their own, so they reach the
// running test's list through this pointer, which the fixture sets before it subscribes them. Each
// writes a short phrase, so a whole sequence, order included, is checked as one list of strings.
// Open empties the list, which leaves only what the test does inside the store.
std::vector<std::string>* gEvents = nullptr;
// Hooked to both the ball and the hole event, as Selected is, so the list gives the skin's index
// but not its kind.
void Unlocked(int i) {
    gEvents->push_back("unlocked " + std::to_string(i));
}
void Selected(int i) {
    gEvents->push_back("selected " + std::to_string(i));
}
// Reads the balance while the event is being raised, so "coins 50" also shows that the new count
// is in place before listeners hear of it.
void CoinsChanged() {
    gEvents->push_back("coins " + std::to_string(CoinManager::GetCoinsCount()));
}
void Refused() {
    gEvents->push_back("refused");
}
void Click() {
    gEvents->push_back("click");
}
void Closed() {
    gEvents->push_back("closed");
}

class StoreTest : public gametest::ScreensFixture {
protected:
    StoreTest() {
        gEvents = &events;
        Events::BallSkinUnlocked += Unlocked;
        Events::HoleSkinUnlocked += Unlocked;
        Events::BallSkinSelected += Selected;
        Events::HoleSkinSelected += Selected;
        Events::CoinCountChanged += CoinsChanged;
        Events::SkinUnlockFailed += Refused;
        Events::RequestClickSound += Click;
        Events::CloseStore += Closed;
    }
    // The events outlive the fixture, so each subscription needs its match here; one left behind
    // would write into a destroyed list during a later test.
    ~StoreTest() override {
        Events::BallSkinUnlocked -= Unlocked;
        Events::HoleSkinUnlocked -= Unlocked;
        Events::BallSkinSelected -= Selected;
        Events::HoleSkinSelected -= Selected;
        Events::CoinCountChanged -= CoinsChanged;
        Events::SkinUnlockFailed -= Refused;
        Events::RequestClickSound -= Click;
        Events::CloseStore -= Closed;
    }

    // Coins are added to whatever is stored. With 0 the call is skipped, so a relaunch shows the
    // saved balance untouched.
    void Launch(int coins) {
        LoadLevels();
        Frames(2);
        if (coins) CoinManager::ChangeCoinsCount(coins);
    }
    Gulfway::UI::Store& Store() { return Find<Gulfway::UI::Store>(); }
    GameObject& Child(Component& parent, const char* path) {
        return parent.GetTransform().Find(path)->GetGameObject();
    }
    void Press(GameObject& object, int frames = 2) {
        TapOn(object);
        Frames(frames);
    }
    // Clears the list after the press, so what opening the store raised does not turn up in later
    // comparisons.
    void Open() {
        Press(Child(Find<Gulfway::UI::Start>(), "StoreButton"));
        events.clear();
    }
    // Takes the button's position in the open tab, not the skin's index: on the road tab button 1
    // is skin 6.
    void PressSkin(int button, int frames = 2) {
        Press(Child(*Store().buttons[static_cast<std::size_t>(button)], "Tile"), frames);
    }

    /// How a button looks: its caption, scale and which of padlock and coin show; "-" hidden.
    std::string Look(int i) {
        const StoreButton& b = *Store().buttons[static_cast<std::size_t>(i)];
        if (!b.GetGameObject().ActiveSelf()) return "-";
        // The scale prints as 1.200000 and is cut to three characters, giving "1.2".
        std::string look =
            b.infoText->GetText() + " x" + std::to_string(b.GetTransform().LocalScale().x).substr(0, 3);
        if (b.lockImage->ActiveSelf()) look += " lock";
        if (b.coinImage->ActiveSelf()) look += " coin";
        // These remarks are added only when something is off, so each exact comparison of a look
        // also covers the icon and the caption's size.
        if (b.skinImage->sprite != b.GetSkinInfo().storeIcon || !b.skinImage->sprite) look += " (wrong icon)";
        // The caption must undo its button's growth: on a button at 1.2 it needs a scale of about
        // 0.833 for the product to be 1.
        const float captionSize = b.infoText->GetTransform().LocalScale().x * b.GetTransform().LocalScale().x;
        if (std::abs(captionSize - 1.0f) > 1e-4f) look += " (caption grown)";
        return look;
    }
    std::vector<std::string> Looks() {
        std::vector<std::string> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(Look(i));
        return out;
    }
    std::string Balance() { return Store().coinsText->info->GetTextComponent()->GetText(); }
    std::string InfoLine() { return Store().textInfo->GetTextComponent()->GetText(); }
    float InfoAlpha() { return Store().textInfo->GetFade(); }

    std::vector<std::string> events;
};

} // namespace

TEST_F(StoreTest, OpeningShowsTheBalanceAndTheBallTabAndTheHoleTabFillsAllSixButtons) {
    Launch(120);
    // Unlocked without a purchase before the store opens, to show a skin that is owned but not in
    // use.
    SkinManager::UnlockSkin(2);
    Open();
    EXPECT_EQ(Shown(), "Store") << "the start screen hides as the store opens";
    EXPECT_FALSE(GameManager::isGameStarted) << "the store button's tap does not start a run";
    EXPECT_EQ(Balance(), "120");
    // This tab has four skins, so the last two of the six buttons are hidden.
    EXPECT_EQ(Looks(), (std::vector<std::string>{"selected x1.2", "100 x1.0 lock coin", "unlocked x1.0",
                                                 "500 x1.0 lock coin", "-", "-"}));

    Press(Child(Store(), "RoadTab"));
    EXPECT_EQ(events, std::vector<std::string>{"click"});
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"selected x1.2", "100 x1.0 lock coin", "200 x1.0 lock coin",
                                        "300 x1.0 lock coin", "500 x1.0 lock coin", "800 x1.0 lock coin"}));
    EXPECT_EQ(Store().preview->sprite, SkinManager::GetHoleCurrentSkin().storeIcon) << "the road's in use";
    Press(Child(Store(), "TowerTab"));
    EXPECT_EQ(Look(4), "-");
    EXPECT_EQ(Store().preview->sprite, SkinManager::GetBallCurrentSkin().storeIcon);

    // An empty corner of the backdrop, away from every button.
    services->input.QueuePointerDown({20, 20});
    services->input.QueuePointerUp({20, 20});
    Frames(2);
    EXPECT_EQ(Shown(), "Store");
    EXPECT_FALSE(GameManager::isGameStarted) << "a press inside the store never reaches the touch pad";
}

TEST_F(StoreTest, BuyingGrantsAndSelectsBeforeItTakesTheCoinsAndDressesTheTower) {
    Launch(150);
    Open();
    PressSkin(1); // 100 coins
    // The order matters here: the skin is granted and selected before the price leaves the
    // balance, 150 - 100 = 50.
    EXPECT_EQ(events, (std::vector<std::string>{"unlocked 1", "selected 1", "coins 50"}));
    EXPECT_EQ(Balance(), "50");
    EXPECT_EQ(Looks()[0], "unlocked x1.0");
    EXPECT_EQ(Looks()[1], "selected x1.2");
    EXPECT_EQ(Store().preview->sprite, SkinManager::GetBallSkin(1).storeIcon) << "the skin in use, large";
    EXPECT_EQ(InfoLine(), "Skin unlocked!");
    EXPECT_EQ(content::GetSkinMaterials().ball->MainTexture(), SkinManager::GetBallSkin(1).skinTexture);
    // Skins 0 and 5, the first of each tab, are owned from the beginning; the purchase appends 1.
    EXPECT_EQ(PlayerPrefs::GetString("Skins"), R"({"array":[0,5,1]})");

    // Lets the "Skin unlocked!" flash, about 1.7 s long, run out, so a visible line further down
    // could only come from the second press.
    driver.RunSeconds(2.0f);
    events.clear();
    PressSkin(0); // owned: selected, no coins, no flash
    EXPECT_EQ(events, std::vector<std::string>{"selected 0"});
    EXPECT_EQ(Balance(), "50");
    Frames(10);
    EXPECT_EQ(InfoAlpha(), 0);
    EXPECT_EQ(Looks()[0], "selected x1.2");
    EXPECT_EQ(Looks()[1], "unlocked x1.0");
}

TEST_F(StoreTest, TooFewCoinsBuyNothingAndFlashTheInfoLineForAboutOnePointSevenSeconds) {
    Launch(150);
    Open();
    PressSkin(2); // 250 coins
    // The list holds nothing else, so neither a coin change nor a selection was raised.
    EXPECT_EQ(events, std::vector<std::string>{"refused"});
    EXPECT_EQ(InfoLine(), "Not enough money!");
    EXPECT_EQ(Balance(), "150");
    EXPECT_EQ(CoinManager::GetCoinsCount(), 150);
    EXPECT_FALSE(SkinManager::IsSkinUnlocked(2));
    EXPECT_EQ(Look(2), "250 x1.0 lock coin");

    float peak = 0;
    // Adds a sixtieth of a second for each sample in which the line can be seen; the tolerance of
    // 0.1 s is six such frames.
    double visibleFor = 0;
    Sample(2.0, [&](double) {
        peak = std::max(peak, InfoAlpha());
        if (InfoAlpha() > 0.01f) visibleFor += 1.0 / 60;
    });
    EXPECT_NEAR(peak, 1, 0.02);
    EXPECT_NEAR(visibleFor, 1.7, 0.1);
    EXPECT_EQ(InfoAlpha(), 0);
}

TEST_F(StoreTest, ASecondRefusalRestartsTheFlashFromInvisible) {
    Launch(0);
    Open();
    // No frames inside the press and one after it, so the flash is caught as near its beginning as
    // possible.
    PressSkin(1, 0);
    Frames(1);
    driver.RunSeconds(0.5f);
    ASSERT_GT(InfoAlpha(), 0.5f);
    PressSkin(1, 0);
    Frames(1);
    EXPECT_LT(InfoAlpha(), 0.1f) << "from invisible again";
    float last = -1;
    bool rose = true;
    Sample(0.2, [&](double) {
        // Once a sample falls below the one before, rose stays false. A first flash still running
        // would cause that as it fades out.
        rose &= InfoAlpha() >= last;
        last = InfoAlpha();
    });
    EXPECT_TRUE(rose) << "one flash only: nothing of the first pulls it down";
    // This is about 1.4 s into the second flash, which still shows, and 1.9 s after the first
    // began. Another 0.4 s takes the second past its 1.7 s too.
    driver.RunSeconds(1.2f); // the first flash alone would be over by now
    EXPECT_GT(InfoAlpha(), 0.05f);
    driver.RunSeconds(0.4f);
    EXPECT_EQ(InfoAlpha(), 0);
}

TEST_F(StoreTest, ClosingShowsTheStartScreenAndTheNextTapStartsARun) {
    Launch(0);
    Open();
    Press(Child(Store(), "CloseButton"));
    // Closing raises just this one event among those listened to; in particular it asks for no
    // click sound.
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_EQ(Shown(), "Start");
    EXPECT_FALSE(GameManager::isGameStarted);
    Tap();
    Frames(2);
    EXPECT_TRUE(GameManager::isGameStarted);
    EXPECT_EQ(Shown(), "Game");
}

TEST_F(StoreTest, ABoughtRoadSkinIsOnTheRoadAgainAfterARestart) {
    Launch(150);
    Open();
    Press(Child(Store(), "RoadTab"));
    PressSkin(1); // skin 6, 100 coins
    Press(Child(Store(), "CloseButton"));
    // Fetched before the scene is destroyed, so the same texture is expected on both sides of the
    // restart.
    const TexturePtr bought = SkinManager::GetHoleSkin(6).skinTexture;
    EXPECT_EQ(content::GetSkinMaterials().hole->MainTexture(), bought);

    runtime.DestroySceneObjects(); // a new process on the same stored values
    // Adds no coins, so the 50 checked at the end, 150 less the price of 100, has to come from
    // storage.
    Launch(0);
    EXPECT_EQ(content::GetSkinMaterials().hole->MainTexture(), bought);
    Open();
    Press(Child(Store(), "RoadTab"));
    // The first road skin remains owned but gives up its place, so the selection was restored
    // along with the purchase.
    EXPECT_EQ(Look(0), "unlocked x1.0");
    EXPECT_EQ(Look(1), "selected x1.2");
    EXPECT_EQ(Balance(), "50") << "the change of the purchase is still there after a restart";
}
