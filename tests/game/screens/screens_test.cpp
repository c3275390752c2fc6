// The game screens in the runner: which is shown through a whole cycle, the start screen's
// intro, the in-game level numbers and bar, and the fail and succeed animations at their
// times; TextHolder's centring.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Events.h"
#include "framework/ui/BaseText.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/screens/TextHolder.h"
#include "platform/core/LayerMask.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace engine;
using Torvane::Events;
using Torvane::Core::Base;

namespace {

// Drives the game's screens frame by frame and reads back what they show. Apart from the text
// holder test, which builds its own objects, the tests load levels first, move the cycle on with
// taps, a direct GameOver call or the LevelFinished event, and let frames pass before they look.
// The animation tests gather times and values in parallel vectors, then check them over time
// windows whose edges stand slightly off the nominal moments, while Extreme finds the turning
// points of a pulse.
class Screens : public gametest::ScreensFixture {
protected:
    // Throws when the child or its Base is missing, so a renamed part ends the test with its name
    // in the message instead of a null dereference.
    Base& Part(Component& screen, const char* name) {
        Transform* t = screen.GetTransform().Find(name);
        if (!t || !t->GetGameObject().GetComponent<Base>())
            throw std::runtime_error(std::string("no part ") + name);
        return *t->GetGameObject().GetComponent<Base>();
    }
    // Expects the start screen to be up: on the fail or succeed screen the same tap resets the
    // game instead of starting a run.
    void StartRun() {
        Tap();
        Frames(2);
    }
};

// The first time in [from, to) at which `values` (sampled at `times`) peaks or dips.
double Extreme(const std::vector<double>& times, const std::vector<float>& values, double from, double to,
               bool peak) {
    // Stays -1 when no sample in the window qualifies, a time that no sample has, so the caller's
    // EXPECT_NEAR fails.
    double at = -1;
    // Both starting values lie just outside a fade's 0..1, so the first sample in the window
    // replaces them. They also serve the finger's x, which runs from -140 to 210: its peak beats
    // -1 and its dip goes below 2.
    float best = peak ? -1 : 2;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] < from || times[i] >= to) continue;
        // The strict comparison keeps the earliest of equal values, so on a plateau the result is
        // the moment it is first reached.
        if (peak ? values[i] > best : values[i] < best) {
            best = values[i];
            at = times[i];
        }
    }
    return at;
}

} // namespace

TEST_F(Screens, EachScreenShowsAtItsMomentOfTheCycleAndTheOthersHide) {
    LoadLevels();
    EXPECT_EQ(Shown(), "Start") << "the scene load ends in a reset";
    Frames(2);
    StartRun();
    EXPECT_EQ(Shown(), "Game");
    Frames(20);
    Player::GetInstance()->GameOver();
    Frames(2);
    EXPECT_EQ(Shown(), "Game Fail") << "the fail screen goes over the in-game screen";
    // This tap only resets; it takes the one inside StartRun to begin the next run.
    Tap();
    Frames(2);
    EXPECT_EQ(Shown(), "Start");
    StartRun();
    EXPECT_EQ(Shown(), "Game");
    Events::LevelFinished.Call();
    Frames(2);
    EXPECT_EQ(Shown(), "Succeed");
    Frames(60);
    Tap();
    Frames(2);
    EXPECT_EQ(Shown(), "Start");
    EXPECT_FALSE(GameManager::isGameStarted);

    // Emptied just before the teardown, so the entries counted below come from the teardown alone.
    log.Clear();
    runtime.DestroySceneObjects();
    std::size_t leftSubscribed = 0;
    // Counts only the leftovers whose message names a screen or skin class; other subscribers are
    // ignored here.
    for (const LogEntry& e : log.Entries())
        if (e.message.find("still subscribed") != std::string::npos &&
            (e.message.find("Gulfway::UI::") != std::string::npos ||
             e.message.find("Gulfway::Skin") != std::string::npos))
            ++leftSubscribed;
    EXPECT_EQ(leftSubscribed, 0u) << "every screen, shown or not, unhooks when the scene goes";
}

TEST_F(Screens, TheLogoRisesInAndTheFingerSwipesToAndFro) {
    LoadLevels();
    Base& logo = Part(Find<Gulfway::UI::Start>(), "Logo");
    Base& finger = Part(Find<Gulfway::UI::Start>(), "Finger");
    // 80 units below the resting place of -274. Both starting places are read before the test runs
    // a frame, since the tweens move them from then on.
    EXPECT_EQ(logo.GetPositionY(), -354) << "a little below its place, not above the HUD";
    EXPECT_EQ(finger.GetPositionX(), -140);
    std::vector<double> t;
    std::vector<float> logoY, fingerX;
    Sample(3.0, [&](double now) {
        t.push_back(now);
        logoY.push_back(logo.GetPositionY());
        fingerX.push_back(finger.GetPositionX());
    });
    // Half a unit above the resting -274, so a logo that merely arrives fails. The next limit
    // keeps the overshoot under 14 units.
    EXPECT_GT(*std::max_element(logoY.begin(), logoY.end()), -273.5f) << "OutBack overshoots";
    EXPECT_LT(*std::max_element(logoY.begin(), logoY.end()), -260.0f) << "by a little, clear of the HUD";
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] >= 0.52) {
            EXPECT_FLOAT_EQ(logoY[i], -274) << "in place from 0.5 s";
        }
    // The finger takes 1.3 s each way, so its next peak would be at 3.9 s and this window holds
    // just one.
    EXPECT_NEAR(Extreme(t, fingerX, 0, 2, true), 1.3, 0.04);
    EXPECT_NEAR(*std::max_element(fingerX.begin(), fingerX.end()), 210, 0.5);
    // The window opens at 1.5 s to leave out the beginning, where the finger also stands at its
    // lowest x and would be found first.
    EXPECT_NEAR(Extreme(t, fingerX, 1.5, 3, false), 2.6, 0.04) << "and back, 1.3 s each way";
}

TEST_F(Screens, TheStartAndInGameScreensCountLevelsFromOneAndTheBarFollowsTheRunner) {
    // The stored level counts from zero: a stored 1 is shown as level 2, with 3 as the next.
    for (const auto& [stored, current, next] :
         std::vector<std::tuple<int, std::string, std::string>>{{0, "1", "2"}, {1, "2", "3"}}) {
        SCOPED_TRACE(stored);
        // The second pass must drop the first pass's scene, and the level must be stored before
        // LoadLevels, for the new screens to show it.
        runtime.DestroySceneObjects();
        PlayerPrefs::SetInt("level", stored);
        LoadLevels(3);
        // Created only when the load brought no Finish, so that this never adds a second object of
        // that name.
        if (!GameObject::Find("Finish")) GameObject::Create("Finish").GetTransform().SetPosition({0, 0, 60});
        Frames(2);
        EXPECT_EQ(Find<Gulfway::UI::Start>().levelText->GetText(), "LEVEL " + current)
            << "the start names it";
        auto& game = Find<Gulfway::UI::Game>();
        Image& bar = *game.progressBar;
        bar.SetFillAmount(0.7f); // what a previous run left
        Tap();
        // One frame only: enough to replace the leftover 0.7, too short for the run to fill the
        // bar noticeably.
        Frames(1);
        EXPECT_EQ(game.currentLevelText->GetTextComponent()->GetText(), current);
        EXPECT_EQ(game.nextLevelText->GetTextComponent()->GetText(), next);
        EXPECT_LT(bar.FillAmount(), 0.05f) << "the bar starts empty";
        Frames(40);
        // Without this check a bar stuck at 0 could pass the comparison below with a runner that
        // never moved.
        EXPECT_GT(Gulfway::LevelsManager::GetLevelProgress(), 0.05f);
        EXPECT_FLOAT_EQ(bar.FillAmount(), std::clamp(Gulfway::LevelsManager::GetLevelProgress(), 0.0f, 1.0f));
    }
}

TEST_F(Screens, TheFailScreenFadesInAndPulsesItsHintInRealTimeDuringSlowMotion) {
    LoadLevels();
    Frames(2);
    StartRun();
    auto& fail = Find<Gulfway::UI::Fail>();
    // Set before GameOver so that the whole animation runs at half speed. Tweens on scaled time
    // would take twice as long and miss the windows below.
    Time::SetTimeScale(0.5f);
    Player::GetInstance()->GameOver();
    std::vector<double> t;
    std::vector<float> back, crashed, hint, line;
    Sample(2.5, [&](double now) {
        t.push_back(now);
        back.push_back(fail.background->GetFade());
        crashed.push_back(fail.crashedText->GetFade());
        hint.push_back(fail.tapToRestartText->GetFade());
        line.push_back(fail.causeLine->GetFade());
    });
    // The stretches between the windows, such as 0.09 to 0.33 s for the title, go unchecked
    // because the value is on its way there.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] >= 0.23) {
            EXPECT_NEAR(back[i], 106.0f / 255.0f, 1e-4f) << "settled at " << t[i];
        }
        if (t[i] < 0.09) {
            EXPECT_EQ(crashed[i], 0) << t[i];
        }
        if (t[i] >= 0.33) {
            EXPECT_FLOAT_EQ(crashed[i], 1) << t[i];
        }
        if (t[i] < 0.69) {
            EXPECT_EQ(hint[i], 0) << "the hint waits 0.7 s: " << t[i];
        }
        // Compares the two fades with each other rather than with the clock, so the order holds in
        // whichever frame the line first appears.
        if (line[i] > 0) {
            EXPECT_FLOAT_EQ(crashed[i], 1) << "the title stands before its line shows: " << t[i];
        }
        if (t[i] >= 0.53) {
            EXPECT_FLOAT_EQ(line[i], 1) << t[i];
        }
        if (t[i] >= 1.1) {
            EXPECT_GE(hint[i], 0.6f - 1e-4f) << "once in, the hint stays readable: " << t[i];
        }
    }
    // The hint starts at 0.7 s and is full at 0.7 + 0.4 = 1.1, lowest at 1.1 + 0.6 = 1.7 and full
    // again at 1.7 + 0.4 = 2.1. The dip's window opens at 1.2 so that the zeros before the fade-in
    // are not taken for the minimum.
    EXPECT_NEAR(Extreme(t, hint, 0.8, 1.5, true), 1.1, 0.04) << "in over 0.4 s";
    EXPECT_NEAR(Extreme(t, hint, 1.2, 1.9, false), 1.7, 0.04) << "down over 0.6 s";
    EXPECT_NEAR(Extreme(t, hint, 1.8, 2.5, true), 2.1, 0.04) << "a 1.0 s period";
}

TEST_F(Screens, TheFailScreensLineSaysWhatEndedTheRun) {
    LoadLevels();
    Frames(2);
    auto& fail = Find<Gulfway::UI::Fail>();
    const std::pair<BreakCause, const char*> cases[] = {
        {BreakCause::Wall, "you ran into a wall"},
        {BreakCause::Water, "your tower sank in the water"},
        {BreakCause::Obstacle, "an obstacle took your last cube"},
        {BreakCause::OffRoad, "you ran off the road"},
    };
    for (const auto& [cause, said] : cases) {
        // Each pass needs the start screen, which is why the loop ends with a reset.
        StartRun();
        Player::GetInstance()->GameOver(cause);
        Player::GetInstance()->GameOver(BreakCause::Wall); // a second break changes nothing
        Frames(2);
        // In the Wall case both calls name the same cause, so it is the other three that would
        // show the wrong line if the second call counted.
        EXPECT_EQ(fail.causeText->GetText(), said);
        Tap(); // reset
        Frames(2);
    }
}

TEST_F(Screens, TheSucceedScreenPopsItsPanelsInAtTheirTimesAndThenPulsesTheHint) {
    LoadLevels();
    Frames(2);
    StartRun();
    auto& succeed = Find<Gulfway::UI::Succeed>();
    Base& hint = *succeed.tapToContinue;
    Events::LevelFinished.Call();
    std::vector<double> t;
    std::vector<float> back, multiplier, coins, hintScale, hintFade, next;
    Sample(6.0, [&](double now) {
        t.push_back(now);
        back.push_back(succeed.background->GetColor().a);
        multiplier.push_back(succeed.multiplierPanel->LocalScale().x);
        coins.push_back(succeed.coinPanel->LocalScale().x);
        hintScale.push_back(hint.GetScaleX());
        hintFade.push_back(hint.GetFade());
        next.push_back(succeed.nextButton->LocalScale().x);
    });
    // Each pair of checks brackets one tween: the multiplier panel grows from 2.5 to 2.9 s, the
    // coins from 3.0 to 3.4 and the hint from 3.4 to 3.8. Sizes in between are left open, so a pop
    // may overshoot.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = t[i];
        if (s < 1.99) {
            EXPECT_EQ(back[i], 0) << s;
        }
        if (s >= 3.02) {
            EXPECT_FLOAT_EQ(back[i], 0.5f) << s;
        }
        if (s < 2.49) {
            EXPECT_EQ(multiplier[i], 0) << s;
        }
        if (s >= 2.92) {
            EXPECT_FLOAT_EQ(multiplier[i], 1) << s;
        }
        if (s < 2.99) {
            EXPECT_EQ(coins[i], 0) << s;
        }
        if (s >= 3.42) {
            EXPECT_FLOAT_EQ(coins[i], 1) << s;
        }
        if (s < 3.39) {
            EXPECT_EQ(hintScale[i], 0) << s;
        }
        if (s >= 3.82) {
            EXPECT_NEAR(hintScale[i], 1, 1e-4) << "full size by 3.8 s: " << s;
        }
        if (s >= 3.4 && s < 4.29) {
            EXPECT_FLOAT_EQ(hintFade[i], 1) << s;
        }
        EXPECT_EQ(next[i], 0) << "the next button stays invisible";
    }
    // From 4.3 s the hint is faintest at 4.3 + 0.9 = 5.2 and full again at 5.2 + 0.6 = 5.8.
    EXPECT_NEAR(Extreme(t, hintFade, 4.4, 5.5, false), 5.2, 0.04) << "pulses from 4.3 s: out over 0.9 s";
    EXPECT_NEAR(Extreme(t, hintFade, 5.3, 6.0, true), 5.8, 0.04) << "and in over 0.6 s";
}

TEST_F(Screens, AWinDismissedEarlyLeavesNothingRunningIntoTheNextWin) {
    LoadLevels();
    Frames(2);
    StartRun();
    Events::LevelFinished.Call();
    // About half a second, while the first change, the background's, is due only at 2 s.
    Frames(30);
    Tap(); // reset before the panels are in, while their tweens wait to start
    Frames(2);
    EXPECT_EQ(Shown(), "Start");
    auto& succeed = Find<Gulfway::UI::Succeed>();
    // Nothing of the hidden screen moves on after the reset: no panel pops in, no hint pulses.
    const float back = succeed.background->GetColor().a;
    // Five seconds run past 4.3 s, when the last of the dismissed win's tweens would have begun.
    // The comparisons are exact, so even a slight movement fails.
    Sample(5.0, [&](double now) {
        EXPECT_EQ(succeed.background->GetColor().a, back) << now;
        EXPECT_EQ(succeed.multiplierPanel->LocalScale().x, 0) << now;
        EXPECT_EQ(succeed.coinPanel->LocalScale().x, 0) << now;
        EXPECT_EQ(succeed.tapToContinue->GetScaleX(), 0) << now;
        EXPECT_EQ(succeed.tapToContinue->GetFade(), 1) << now;
    });
    StartRun();
    Events::LevelFinished.Call();
    float lowestHint = 1;
    // Stops just short of 4.3 s, where this win's own pulse begins, so a drop in the hint's fade
    // can only come from the first win.
    Sample(4.25, [&](double now) {
        if (now < 2.45) {
            EXPECT_EQ(succeed.multiplierPanel->LocalScale().x, 0) << now;
        }
        if (now >= 3.45) lowestHint = std::min(lowestHint, succeed.tapToContinue->GetFade());
    });
    EXPECT_FLOAT_EQ(lowestHint, 1) << "no pulse left over from the first win";
}

TEST_F(Screens, ATextHolderCentresTextGapAndIconAsOneRow) {
    GameObject& canvasObject = GameObject::CreateUI("HolderCanvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& row = GameObject::Create("Row", canvasObject.GetTransform());
    auto& holder = row.AddComponent<Gulfway::UI::TextHolder>();
    GameObject& info = GameObject::Create("Info", row.GetTransform());
    Text& label = info.AddComponent<Text>();
    holder.info = info.AddComponent<Torvane::UI::BaseText>();
    GameObject& icon = GameObject::Create("Icon", row.GetTransform());
    // The icon is 40 wide, so its edge lies 20 from its centre, the 20 used in the symmetry check.
    static_cast<RectTransform&>(icon.GetTransform()).SetSizeDelta({40, 40});
    icon.AddComponent<Image>();
    holder.image = icon.AddComponent<Base>();

    // A font size at which "100" is 100 units wide.
    label.SetText("100");
    // Scales the size by the measured width, taking 36 as the label's present size: a text 80 wide
    // would get size 45. The ASSERT below stops the test if the width does not come out at 100.
    label.fontSize = 36.0f * 100.0f / label.PreferredWidth();
    holder.SetText(100);
    ASSERT_NEAR(label.PreferredWidth(), 100, 0.01f);
    EXPECT_EQ(label.GetText(), "100");
    // Text 100, gap 30 and icon 40 make a row of 170, from -85 to 85. The text's centre is -85 +
    // 50 = -35 and the icon's is 85 - 20 = 65.
    EXPECT_NEAR(holder.info->GetPositionX(), -35, 0.01f);
    EXPECT_NEAR(holder.image->GetPositionX(), 65, 0.01f);

    // The text's centre stays at -35 for every width, being minus half of gap plus icon; only the
    // icon moves.
    for (const char* text : {"7", "123456", "Not enough"}) {
        holder.SetText(text);
        const float w = label.PreferredWidth();
        EXPECT_NEAR(holder.info->GetPositionX(), -35, 0.01f) << text;
        EXPECT_NEAR(holder.image->GetPositionX(), (w + 30) / 2, 0.01f) << text;
        // Adds the row's left end, the text's centre less half its width, to its right end, the
        // icon's centre plus 20. The sum is 0 only when the row is centred.
        EXPECT_NEAR(holder.info->GetPositionX() - w / 2 + holder.image->GetPositionX() + 20, 0, 0.01f)
            << "the row's ends sit symmetrically about 0: " << text;
    }
}

TEST_F(Screens, PressesOnTheScreensPartsReachTheTouchPad) {
    LoadLevels();
    Frames(40);
    const auto part = [&](Component& screen, const char* name) -> GameObject& {
        return screen.GetTransform().Find(name)->GetGameObject();
    };
    // The press lands on a visible part, not on open space, so a part that kept the press to
    // itself would leave the run unstarted.
    TapOn(part(Find<Gulfway::UI::Start>(), "Logo"));
    Frames(2);
    EXPECT_TRUE(GameManager::isGameStarted) << "a tap on the logo starts the run";

    Frames(10);
    Player::GetInstance()->GameOver();
    // Long enough for the restart hint, which starts to fade in at 0.7 s, to be on screen when it
    // is tapped.
    driver.RunSeconds(1.0f);
    TapOn(part(Find<Gulfway::UI::Fail>(), "TapToRestart"));
    Frames(2);
    EXPECT_EQ(Shown(), "Start") << "a tap on the hint resets";

    TapOn(part(Find<Gulfway::UI::Start>(), "TapToStart"));
    Frames(2);
    EXPECT_EQ(Shown(), "Game");
    Events::LevelFinished.Call();
    // The coin panel reaches full size at 3.4 s; tapped much earlier it would still have no area
    // to hit.
    driver.RunSeconds(3.5f);
    TapOn(part(Find<Gulfway::UI::Succeed>(), "CoinPanel"));
    Frames(2);
    EXPECT_EQ(Shown(), "Start") << "a tap on a panel continues";
}
