/*
 * Forwards static calls to the clock and application state of the current runtime, so the values
 * belong to that runtime and not to the process. Nothing here advances a clock: setters store a
 * value, some with a lower bound. Apart from the check for playing, a current runtime is needed.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace engine {
namespace {
TimeState& Clock() {
    return Runtime::Current().Clock();
}
ApplicationState& App() {
    return Runtime::Current().App();
}
} // namespace

float Time::DeltaTime() {
    const TimeState& c = Clock();
    // With the default step of 0.02 and a frame of 0.016 seconds, the same call gives 0.02 inside
    // a physics step and 0.016 outside it.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    Clock().fixedDeltaTime = std::max(0.0f, seconds);
}
float Time::TimeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    Clock().timeScale = std::max(0.0f, scale);
}
float Time::MaximumDeltaTime() {
    return Clock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    Clock().maximumDeltaTime = std::max(0.0f, seconds);
}
double Time::GameTime() {
    return Clock().time;
}
double Time::UnscaledTime() {
    return Clock().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return Clock().realtimeSinceStartup;
}
double Time::FixedTime() {
    return Clock().fixedTime;
}
std::uint64_t Time::FrameCount() {
    return Clock().frameCount;
}
bool Time::InFixedTimeStep() {
    return Clock().inFixedStep;
}

int Application::TargetFrameRate() {
    return App().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Stored without a lower bound, because -1 is a valid setting.
    App().targetFrameRate = fps;
}
const std::string& Application::DataPath() {
    return App().dataPath;
}
void Application::SetDataPath(std::string path) {
    App().dataPath = std::move(path);
}
const std::string& Application::PersistentDataPath() {
    return App().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    App().persistentDataPath = std::move(path);
}
bool Application::IsPlaying() {
    // Uses the lookup that may give null, so it can be asked when no runtime exists.
    return Runtime::CurrentOrNull() != nullptr;
}
bool Application::IsFocused() {
    return App().focused;
}
void Application::Quit() {
    // Only raises a flag: the caller keeps running, and nothing here lowers it again.
    App().quitRequested = true;
}
bool Application::QuitRequested() {
    return App().quitRequested;
}

int Screen::Width() {
    return App().screenWidth;
}
int Screen::Height() {
    return App().screenHeight;
}
void Screen::SetSize(int width, int height) {
    // Each side is at least one pixel, so 0 x 720 is stored as 1 x 720 and a ratio of the sides
    // stays defined.
    App().screenWidth = std::max(1, width);
    App().screenHeight = std::max(1, height);
}

} // namespace engine
