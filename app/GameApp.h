// GameApp: the game executable's whole run, in four steps a caller can also take one by one
// (the web build drives Step from the browser's animation frames): Open checks the command line
// and boots the services, the content and the scene; Step runs one frame with its scripted or
// bot input, the run record and the autoplay pictures; PrintSummary and WriteReport say what
// happened.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "app/Script.h"
#include "content/common/RunTracker.h"
#include "content/common/SceneBot.h"
#include "content/common/UiOverlaps.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/PictureWriter.h"
#include "platform/app/Screenshot.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/WebDriver.h"
#else
#include "platform/app/WindowedDriver.h"
#endif
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/render/SoftwareBackend.h"

namespace stackrun {

/// What shows the game: an SDL window, or in the web build the page's canvas.
#ifdef __EMSCRIPTEN__
using GameWindow = engine::WebDriver;
using GameWindowOptions = engine::WebDriverOptions;
#else
using GameWindow = engine::WindowedDriver;
using GameWindowOptions = engine::WindowedDriverOptions;
#endif

class GameSession {
public:
    /// Boots a session for `options` up to the loaded scene. Null, with a one-line reason in
    /// `error`, for a script or data folder that cannot be used or an unknown scene (exit 2).
    [[nodiscard]] static std::unique_ptr<GameSession> Open(const Options& options, std::string& error);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One frame. False once the session is over: the frame limit, a closed window, the autoplay
    /// runs played, or a quit request; the frame that said so has run.
    bool Step();
    /// Steps until the session is over, then closes the last run.
    void Run();
    /// Closes the last run's record, for a caller that took the steps itself.
    void Finish();
    /// Opens the progress of the scene in play again from what is stored and loads the scene
    /// anew, so play goes on from the stored values (a page that took over saving from another
    /// tab); false, doing nothing, while a run is going.
    bool ReopenProgress();

    /// The runs, the record and the screenshots, one line each (headless and autoplay runs).
    void PrintSummary(std::ostream& out) const;
    /// Every --screenshot asked for was taken and written.
    [[nodiscard]] bool ScreenshotsWritten() const;
    /// The session's mix (--audio-out) as a WAV; false when the file could not be written whole.
    [[nodiscard]] bool WriteAudio(const std::filesystem::path& path) const;
    /// The JSON report of the final state; false when the file could not be written whole.
    [[nodiscard]] bool WriteReport(const std::filesystem::path& path) const;
    /// The session's input so far as a recording (--record); false when not written whole.
    [[nodiscard]] bool WriteRecording(const std::filesystem::path& path) const;
    /// The recording's text so far (the browser offers it as a download); empty when not recording.
    [[nodiscard]] std::string RecordingText() const;

    [[nodiscard]] int Frames() const { return _frame; }
    [[nodiscard]] bool Headless() const { return _headless; }
    [[nodiscard]] engine::Runtime& GetRuntime() { return _runtime; }
    [[nodiscard]] const content::RunTracker& Runs() const { return _tracker; }

private:
    explicit GameSession(const Options& options);
    void Boot(const std::filesystem::path& dataDir);
    [[nodiscard]] int FrameLimit() const;
    void CaptureRunPicture();
    /// Lists the run pictures the writer has finished (and logs the ones it could not write).
    void CollectRunPictures();
    /// Logs and keeps how long the start took up to the end of the first frame.
    void NoteFirstFrame(std::chrono::steady_clock::time_point end);
    [[nodiscard]] GameWindowOptions WindowOptions() const;
    /// Goes on headless after the window could not be opened.
    void WindowFailed();
    /// What the session could not write ("3 change(s) of progress in DIR, ..."); empty when all was.
    [[nodiscard]] std::string NotSaved() const;
    /// Switches the settings store to `scene`'s progress folder (before the scene is built).
    void UseProgressOf(const std::string& scene);

    Options _options;
    bool _headless = true;
    std::filesystem::path _dataRoot; // the data folder; each scene's progress is in SceneDataFolder
    std::filesystem::path _dataDir;  // the progress folder of the scene in play
    std::filesystem::path _assets;
    engine::LogCapture _log;
    engine::Runtime _runtime;
    std::unique_ptr<engine::EngineServices> _services;
    std::unique_ptr<GameWindow> _window;
    std::vector<std::unique_ptr<engine::FrameCapture>> _captures;
    std::unique_ptr<engine::HeadlessDriver> _driver;
    std::unique_ptr<ScriptPlayer> _script;
    std::unique_ptr<Recorder> _recorder; // with --record
    bool _replaying = false;             // the script is a recording
    std::unique_ptr<content::SceneBot> _bot;
    content::RunTracker _tracker;
    content::UiOverlaps _overlaps;
    std::unique_ptr<FrameTimes> _frameTimes = std::make_unique<FrameTimes>(); // 200 KB of buckets
    std::unique_ptr<engine::SoftwareBackend> _pictureRenderer; // made with the first run picture
    engine::PictureWriter _pictureWriter;                      // before the pictures it reports into
    std::vector<std::string> _runPictures;                     // written ones only
    std::size_t _unsavedPictures = 0;                          // run pictures that could not be written
    int _startLevel = 1;                                       // the level the session began on (1-based)
    int _storedLevelAtStart = 0;                               // levels finished before it, as stored
    std::size_t _levelCount = 0;                               // level images the runner plays
    int _limit = -1;
    int _frame = 0;
    double _startToFirstFrameUs = 0;
    bool _over = false;
};

/// Runs the game with `options`; prints what happened to `out` and one-line errors to `err`.
/// Returns the process exit status (2 for a bad command line or a missing file).
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

/// Whether a display is there to open a window on.
[[nodiscard]] bool HasDisplay();

} // namespace stackrun
