// The windowed driver under SDL's offscreen video driver, fed with SDL events as a desktop or
// a phone would send them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/app/WindowedDriver.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;

namespace {

// Writes the focus and pause callbacks into the test's trace, so their order can be compared as
// one string. The trace pointer has to be set before a window event reaches the component.
class AppEvents : public Component {
public:
    enginetest::Trace* trace = nullptr;
    void OnApplicationFocus(bool focus) override { trace->Add(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool pause) override { trace->Add(pause ? "pause" : "resume"); }
};

// SDL copies the event into its queue and returns 1 when it was added; 0 means an event filter
// dropped it. The ASSERT ends only this helper, not the test that called it.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

// Input and rendering exist before a test makes its WindowedDriver. The driver is a local of the
// test body, so it is destroyed before both.
class WindowedDriverTest : public enginetest::EngineTest {
protected:
    InputSystem input{runtime};
    RenderSystem render{runtime};
};

} // namespace

TEST_F(WindowedDriverTest, MouseTouchKeysFocusAndMinimiseReachTheGameAndClosingEndsTheLoop) {
    auto& events = GameObject::Create("Listener").AddComponent<AppEvents>();
    events.trace = &trace;
    WindowedDriver window(runtime);
    ASSERT_TRUE(window.Open());
    enginetest::KeepGlDriverLoaded();
    // With no options given the window is 540 by 960, the size the pointer positions below are
    // worked out from.
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(render.Backend() != nullptr, true) << "the window is the render target";

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    // SDL counts y down from the top while the game counts up from the bottom, so y 200 becomes
    // 960 - 200 = 760.
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200; // from the top of the window
    Push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_r;
    Push(key);
    // One Step takes in both queued events and runs one frame, so the press and the key show as
    // new in that same frame.
    ASSERT_TRUE(window.Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 760)) << "pixels from the bottom left";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_EQ(render.FramesDrawn(), 1u);

    // Copying the press keeps its button and position; only the type changes.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    key.type = SDL_KEYUP;
    Push(key);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Push(escape);
    ASSERT_TRUE(window.Step());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    // A finger: the first one down is the pointer, others are ignored.
    SDL_Event finger{};
    // SDL gives finger positions as fractions of the window: 0.5 of 540 is 270, and 0.25 down from
    // the top is 960 - 240 = 720.
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    SDL_Event second = finger;
    // Had this finger been followed, the pointer would stand at x 486 instead of 270.
    second.tfinger.fingerId = 8;
    second.tfinger.x = 0.9f;
    Push(second);
    ASSERT_TRUE(window.Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(270, 720));
    // Finger 7 began the press, so lifting it releases the button although finger 8 is still down.
    finger.type = SDL_FINGERUP;
    Push(finger);
    ASSERT_TRUE(window.Step());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_TRUE(window.Step());
    // The four Steps so far that ran with the window showing drew one frame each. This one adds
    // none, and the Step after the restore makes it five.
    EXPECT_EQ(render.FramesDrawn(), 4u) << "nothing drawn while minimised";
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(window.Step());
    EXPECT_EQ(trace.Joined(), "blur pause resume focus");
    EXPECT_EQ(render.FramesDrawn(), 5u);

    // The closing Step itself returns false, and the driver stays in that state, so the later Run
    // returns 0 frames.
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(window.Step());
    EXPECT_TRUE(window.Quitting());
    EXPECT_EQ(window.Run(), 0) << "a closed loop runs no more frames";
}

TEST_F(WindowedDriverTest, FramesGetTheMeasuredTimeAndWaitForTheTargetRate) {
    // At 20 frames a second each frame lasts 1 / 20 s, or 50 ms.
    Application::SetTargetFrameRate(20);
    WindowedDriver window(runtime, {.title = "test", .width = 270, .height = 480});
    const auto start = std::chrono::steady_clock::now();
    // Open is not called first: Run opens the window itself and returns the number of frames it
    // ran.
    EXPECT_EQ(window.Run(4), 4);
    enginetest::KeepGlDriverLoaded();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four frames take 0.2 s, and 5 ms are allowed for timer error, so the limit is 0.195 s. There
    // is no upper limit, because a busy machine may take longer.
    EXPECT_GE(elapsed, 4 * 0.05 - 0.005) << "each frame waits out its 50 ms";
    EXPECT_GE(Time::UnscaledDeltaTime(), 0.045f) << "the frame time is the real time between frames";
    EXPECT_EQ(Screen::Width(), 270);
    // Quitting from the game's side ends the loop just as closing the window does.
    Application::Quit();
    EXPECT_FALSE(window.Step());
}

TEST_F(WindowedDriverTest, ALandscapeWindowLetterboxesThePortraitGame) {
    WindowedDriver window(runtime, {.title = "wide", .width = 960, .height = 540});
    ASSERT_TRUE(window.Open());
    enginetest::KeepGlDriverLoaded();
    // A 9:16 column in the middle of the window is the game's screen.
    EXPECT_EQ(Screen::Height(), 540);
    // 540 * 9 / 16 is 303.75, cut to 303. The remaining 657 px are split in two, which leaves 328
    // whole pixels on the left.
    EXPECT_EQ(Screen::Width(), 303);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 480; // the window's centre is the game's centre
    down.button.y = 270;
    Push(down);
    ASSERT_TRUE(window.Step());
    // The pointer is measured from the game's left edge, not the window's: 480 - 328 = 152.
    EXPECT_EQ(Input::MousePosition(), Vector2(480.0f - 328.0f, 270)) << "328 px of black left of the game";
}

namespace {

// Counts the frames the game runs, drawn or not.
class FrameCounter : public Component {
public:
    // Compared with FramesDrawn, this tells a frame that ran from one that also reached a window.
    int updates = 0;
    void Update() override { ++updates; }
};

} // namespace

TEST_F(WindowedDriverTest, AWindowOpenedInTheBackgroundDrawsTheFirstFrameAndThenTakesEvents) {
    Application::SetTargetFrameRate(60);
    auto& counter = GameObject::Create("Counter").AddComponent<FrameCounter>();
    WindowedDriver window(runtime, {.title = "background", .width = 960, .height = 540});
    window.OpenInBackground();
    // The scene is laid out for the window before it exists.
    EXPECT_EQ(Screen::Width(), 303);
    EXPECT_EQ(Screen::Height(), 540);
    window.OpenInBackground(); // a second call changes nothing
    // No Open comes before this, so Step has to wait for the window being made before the frame
    // can be drawn into it.
    ASSERT_TRUE(window.Step());
    enginetest::KeepGlDriverLoaded();
    EXPECT_FALSE(window.Failed());
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(render.FramesDrawn(), 1u) << "the first frame is drawn into the window";
    EXPECT_NE(render.Backend(), nullptr) << "the window's backend, not the stand-in";
    // A time point that was never set counts zero from its epoch, so any other value means a
    // present was recorded.
    EXPECT_NE(window.LastPresentEnd().time_since_epoch().count(), 0) << "the first frame was presented";
    // Read now, because the next Step replaces it with its own frame's time.
    const double waited = window.LastFrameSeconds(); // the window's making included

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 480;
    down.button.y = 270;
    Push(down);
    ASSERT_TRUE(window.Step());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(480.0f - 328.0f, 270));
    EXPECT_EQ(render.FramesDrawn(), 2u);
    // If the wait for the window counted as game time, the second frame would move the game
    // forward by all of it at once.
    EXPECT_LT(Time::UnscaledDeltaTime(), waited) << "the next frame steps a frame's time, not the wait";
    EXPECT_TRUE(window.Open()) << "Open on an open window is a no-op";
}

TEST_F(WindowedDriverTest, AWindowStillBeingMadeIsWaitedForByOpenAndByItsEnd) {
    {
        WindowedDriver window(runtime);
        window.OpenInBackground();
    } // ends while (or after) the thread makes it: joined, nothing left current or leaked
    // A second window in the same process shows that the abandoned one left nothing behind that
    // blocks a new one.
    WindowedDriver window(runtime);
    window.OpenInBackground();
    // Open must wait for the window already being made and report how that went.
    ASSERT_TRUE(window.Open());
    enginetest::KeepGlDriverLoaded();
    EXPECT_NE(render.Backend(), nullptr);
    ASSERT_TRUE(window.Step());
    EXPECT_EQ(render.FramesDrawn(), 1u);
}

TEST_F(WindowedDriverTest, AWindowThatCannotBeMadeInTheBackgroundIsReportedAfterAnUndrawnFrame) {
    auto& counter = GameObject::Create("Counter").AddComponent<FrameCounter>();
    // SDL reads the driver variable when its video part starts. Were video already running, the
    // bad name set below would have no effect.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "no other window open in this process";
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because setenv may invalidate the pointer that getenv returned. An unset
    // variable is kept as an empty string.
    const std::string saved = chosen ? chosen : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    WindowedDriver window(runtime);
    window.OpenInBackground();
    const bool stepped = window.Step();
    // The variable is put back before the checks, so later tests in this process get their usual
    // driver whatever the outcome here.
    if (saved.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_TRUE(stepped) << "the frame ran";
    EXPECT_EQ(counter.updates, 1);
    EXPECT_TRUE(window.Failed());
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(render.Backend(), nullptr) << "no stand-in left behind";
    EXPECT_EQ(render.FramesDrawn(), 1u) << "the frame went to the stand-in, which had no window to draw into";
    EXPECT_FALSE(window.Step()) << "no further frames";
    EXPECT_FALSE(window.Open());
    // The Step and the Open after the failure must not log the error again.
    EXPECT_EQ(log.Count("Cannot open the game window", LogLevel::Error), 1u);
}
