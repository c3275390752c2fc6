// Time and Application: the clocks and the process-wide application settings of the current
// runtime (see Runtime.h for when the clocks advance).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Clock values of a runtime. Game time is real time capped per frame and scaled by the time
/// scale; physics steps of fixedDeltaTime consume game time.
struct TimeState {
    double time = 0;                 ///< game clock, seconds
    double unscaledTime = 0;         ///< unscaled (capped real) clock, seconds
    double realtimeSinceStartup = 0; ///< real clock, seconds
    double fixedTime = 0;            ///< game time of the last physics step
    float deltaTime = 0;             ///< this frame, game seconds
    float unscaledDeltaTime = 0;     ///< this frame, unscaled seconds
    float fixedDeltaTime = 0.02f;    ///< physics step length, game seconds
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3;
    float fixedAccumulator = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Game seconds of this frame (the physics step length inside physics-step callbacks).
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float FixedDeltaTime();
    /// Changing the step length takes effect at the next physics step.
    static void SetFixedDeltaTime(float seconds);
    [[nodiscard]] static float TimeScale();
    /// Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    [[nodiscard]] static double GameTime();
    [[nodiscard]] static double UnscaledTime();
    [[nodiscard]] static double RealtimeSinceStartup();
    [[nodiscard]] static double FixedTime();
    [[nodiscard]] static std::uint64_t FrameCount();
    [[nodiscard]] static bool InFixedTimeStep();
};

/// The drawable area in pixels (the window, the offscreen target, or headless the default
/// portrait size). Drivers set it; screen positions have their origin at the bottom left.
class Screen {
public:
    /// The game's portrait size in pixels: the headless default, a window's and a picture's.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    static void SetSize(int width, int height);
};

struct ApplicationState {
    int targetFrameRate = -1;
    std::string dataPath = ".";
    std::string persistentDataPath = ".";
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    int screenWidth = Screen::kDefaultWidth; ///< pixels of the drawable area
    int screenHeight = Screen::kDefaultHeight;
};

class Application {
public:
    /// Frames per second the windowed driver aims for; -1 = the platform default.
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// The folder of the game's read-only data (assets).
    [[nodiscard]] static const std::string& DataPath();
    static void SetDataPath(std::string path);
    /// The per-user folder where progress is saved.
    [[nodiscard]] static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    [[nodiscard]] static bool IsPlaying();
    [[nodiscard]] static bool IsFocused();
    static void Quit();
    [[nodiscard]] static bool QuitRequested();
};

} // namespace engine
