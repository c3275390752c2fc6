#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <span>
#include <sstream>

#include "app/Assets.h"
#include "app/LaunchClock.h"
#include "app/Report.h"
#include "app/SceneBots.h"
#include "app/Version.h"
#include "content/Content.h"
#include "framework/AutoLoader.h"
#include "game/common/Limits.h"
#include "game/flow/LevelsManager.h"
#include "platform/app/DisplayProbe.h"
#include "platform/app/GlDriverModules.h"
#include "platform/app/StopSignals.h"
#ifndef __EMSCRIPTEN__
#include "platform/app/WindowProbe.h"
#endif
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/UiSystem.h"
#include "template/settings/GenerationManager.h"

namespace stackrun {
namespace {

constexpr int kAutoplayRuns = 6; // runs a headless autoplay plays when no frame count is given
constexpr int kAutoplayMaxFrames = 60 * 60 * 12;
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kOverlapSampleFrames = 3;
constexpr int kRunPictureFrame = 120;    // frames into a run its autoplay picture is taken
constexpr int kUnsavedRetryFrames = 600; // how often refused settings writes are tried again

engine::Result<std::string> ReadText(const std::string& path) {
    auto bytes = engine::DataFiles::ReadFile(path, limits::ScriptFileBytes);
    if (!bytes) return engine::Result<std::string>::Failure(bytes.Error());
    return std::string(bytes.Value().begin(), bytes.Value().end());
}

// One line a run, each figure named as the report names it.
void PrintRun(std::ostream& out, std::size_t index, const content::RunRecord& run) {
    out << "run " << index + 1 << ": level " << run.level << " " << run.outcome;
    if (run.Won()) out << " at " << (run.multiplier.empty() ? "?" : run.multiplier);
    out << ", hits " << run.hits;
    if (run.Won()) out << ", total " << run.total;
    out << ", coins " << run.coins << "\n";
}

// The data folder the options name, or the per-user default; empty with `error` set when none can be used.
std::filesystem::path ChooseDataFolder(const Options& options, std::string& error) {
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        auto folder = engine::DataFiles::DefaultPersistentFolder();
        if (!folder) {
            error = folder.Error() + " (pass --data-dir DIR)";
            return {};
        }
        dataDir = folder.Value();
    }
    // A folder that cannot be made or written is played from anyway: the settings store says once
    // why nothing will be saved.
    return dataDir;
}

// A display variable counts only when its server answers; the web page is always there.
bool DisplayAnswers(std::string* why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;
#else
    return engine::DisplayProbe::Answers(why);
#endif
}

// Whether a game window can be made: a display, the window library and a GL context. Under an
// address-space limit a GL driver may abort whoever asks it, so a child of this program asks.
bool CanOpenWindow(std::string* why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;
#else
    if (!engine::WindowProbe::RoomForWindow(why)) return false;
    if (engine::WindowProbe::AddressSpaceLimited() && !std::getenv(engine::WindowProbe::ChildVariable)) {
        const std::filesystem::path self = ExecutablePath();
        if (!self.empty()) return engine::WindowProbe::CanOpenWindowInChild(self, why);
    }
    return engine::WindowProbe::CanOpenWindow(why);
#endif
}

} // namespace

bool HasDisplay() {
    return DisplayAnswers(nullptr);
}

GameSession::GameSession(const Options& options)
    : _options(options) {}

GameSession::~GameSession() {
    if (_services) _services->input.SetListener(nullptr);
    _captures.clear();
    _runtime.DestroySceneObjects();
}

std::unique_ptr<GameSession> GameSession::Open(const Options& asked, std::string& error) {
    Options options = asked;
    std::vector<ScriptCommand> script;
    std::optional<RecordingHeader> recording;
    if (!options.scriptFile.empty()) {
        const auto text = ReadText(options.scriptFile);
        if (!text) {
            error = "cannot read script " + text.Error();
            return nullptr;
        }
        auto parsed = ParseScript(text.Value());
        if (!parsed.error.empty()) {
            error = options.scriptFile + " " + parsed.error;
            return nullptr;
        }
        script = std::move(parsed.commands);
        recording = std::move(parsed.recording);
    }
    if (recording) {
        const std::string& file = options.scriptFile;
        if (recording->version != kGameVersion) {
            error = file + " was recorded by version " + recording->version + " of the game, and this is " +
                    std::string(kGameVersion) + "; it cannot be played here";
            return nullptr;
        }
        if (!asked.scene.empty() && asked.scene != recording->scene) {
            error = file + " is a recording of the scene " + recording->scene + ", not of " + asked.scene;
            return nullptr;
        }
        if (options.autoplay) {
            error = file + " is a recording, which plays its own input: --autoplay would add the bot's";
            return nullptr;
        }
        // The session it was made of; a frame count asked for cuts it short.
        options.scene = recording->scene;
        options.seed = recording->seed;
        options.startLevel = recording->level;
        if (!options.frames && recording->frames >= 0) options.frames = recording->frames;
    }
    if (options.scene.empty()) options.scene = content::Modules().front().name;
    const auto scenes = content::SceneNames();
    if (std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
        error = "no scene named " + options.scene;
        return nullptr;
    }
    std::vector<std::string> looked;
    const std::filesystem::path assets = FindAssets(options.assetsDir, looked);
    if (assets.empty()) {
        error = "no assets folder (one holding levels/) in ";
        for (std::size_t i = 0; i < looked.size(); ++i)
            error += (i ? ", " : "") + looked[i];
        error += "; pass --assets DIR or set " + std::string(AssetsVariable);
        return nullptr;
    }
    const std::filesystem::path dataDir = ChooseDataFolder(options, error);
    if (dataDir.empty()) return nullptr;
    const std::filesystem::path sceneData = SceneDataFolder(dataDir, options.scene);
    // What a run killed mid-write left half-written is of no use to anyone.
    for (const auto& folder : {dataDir, sceneData, sceneData / "screenshots"})
        (void)engine::DataFiles::RemoveStaleTemporaries(folder);
    for (const auto& shot : options.screenshots) {
        std::error_code ec;
        const std::filesystem::path file = std::filesystem::absolute(shot.file, ec);
        (void)engine::DataFiles::RemoveStaleTemporaries(file.parent_path(), file.filename().string());
    }

    std::unique_ptr<GameSession> session(new GameSession(options)); // the constructor is private
    session->_script = std::make_unique<ScriptPlayer>(std::move(script));
    session->_replaying = recording.has_value();
    session->_assets = assets;
    session->_dataRoot = dataDir;
    // A recording's positions are in the screen it was made on.
    if (recording && recording->screenWidth > 0) {
        session->_runtime.App().screenWidth = recording->screenWidth;
        session->_runtime.App().screenHeight = recording->screenHeight;
    }
    session->Boot(sceneData);
    // Levels named on the command line that give nothing to play are as wrong as a missing folder.
    if (!options.levelsDir.empty() && session->_levelCount == 0) {
        error = "--levels: no usable level image in " + options.levelsDir + " (the log says why for each)";
        return nullptr;
    }
    return session;
}

void GameSession::Boot(const std::filesystem::path& dataDir) {
    _dataDir = dataDir;
    std::string noDisplay;
    const bool display = !_options.headless && DisplayAnswers(&noDisplay);
    _headless = !display;
    // A display variable whose server is gone would otherwise give a window nobody sees, forever.
    if (!_options.headless && engine::DisplayProbe::Named() && !display)
        engine::Debug::LogWarning("no display answers (" + noDisplay + "); running headless");
#ifndef __EMSCRIPTEN__
    // Without the window library, or where the GL driver could not even be started, the window
    // is not tried: one line says why and the game goes on headless.
    std::string noWindow;
    if (display && (!engine::WindowProbe::LibraryLoads(&noWindow) ||
                    (engine::WindowProbe::AddressSpaceLimited() && !CanOpenWindow(&noWindow)))) {
        engine::Debug::LogWarning("no window can be made (" + noWindow + "); running headless");
        _headless = true;
    }
#endif
    engine::Debug::SetStderrLevel(_headless ? engine::LogLevel::Warning : engine::LogLevel::Info);
    // The window, its driver and its shaders are made on a thread while the services, the
    // content, the scene and the first frame are; only that frame's drawing waits for them.
    if (!_headless) {
        _window = std::make_unique<GameWindow>(_runtime, WindowOptions());
#ifndef __EMSCRIPTEN__
        _window->OpenInBackground();
#endif
    }
    engine::Random::InitState(_options.seed);
    engine::Application::SetPersistentDataPath(dataDir.string());
    _services = std::make_unique<engine::EngineServices>(
        _runtime, engine::EngineOptions{.persistentFolder = dataDir,
                                        .headlessAudio = _headless || _options.mute,
                                        .audioDeviceLater = true});
    // Kept from the first sample: the file holds all that was mixed, the start screen's music too.
    if (!_options.audioOut.empty()) _services->audio.StartRecording();
    // A headless run that will take screenshots has the driver got ready while the game boots and
    // plays up to the first one (nothing else of a headless run uses SDL meanwhile).
    if (_headless && !_options.screenshots.empty()) _services->offscreen.OpenInBackground();
    engine::Application::SetDataPath(_assets.string());
    // Content first: the element pools find their templates among its resources at start-up.
    _levelCount = content::RegisterAll(
        {.assetsDir = _assets, .levelsDir = _options.levelsDir, .watchLevels = _options.watch});
    if (!_options.levelsDir.empty() && _levelCount == 0) return; // Open refuses the session
    Torvane::Core::AutoLoader::LoadAutoLoadableObjects();

#ifdef __EMSCRIPTEN__
    if (_window && !_window->Open()) WindowFailed();
#endif
    for (const auto& shot : _options.screenshots)
        _captures.push_back(std::make_unique<engine::FrameCapture>(
            _runtime, engine::FrameCaptureRequest{.frame = static_cast<std::uint64_t>(shot.frame) + 1,
                                                  .path = shot.file}));

    // A scene loaded from inside the game (the scene chooser) plays on its own progress.
    _runtime.SetSceneBuildingHook([this](const std::string& scene) { UseProgressOf(scene); });
    // The scene's first reset reads the progress, so a chosen level is stored before the load.
    if (_options.startLevel > 0)
        engine::PlayerPrefs::SetInt(Gulfway::LevelsManager::levelIndexKey, _options.startLevel - 1);
    engine::SceneManager::LoadScene(_options.scene);
    // A damaged store may hold any number; the levels finished are never fewer than none.
    _storedLevelAtStart = std::max(0, engine::PlayerPrefs::GetInt(Gulfway::LevelsManager::levelIndexKey, 0));
    // A scene without a level list (the chooser) has no level to start on but the stored one.
    _startLevel = Gulfway::GenerationManager::settings ? Gulfway::LevelsManager::GetCurrentLevelIndex() + 1
                                                       : _storedLevelAtStart + 1;
    if (_options.autoplay)
        _bot = MakeSceneBot(_options.scene, _services->input,
                            {.policy = _options.policy, .seed = _options.seed});
    if (!_options.recordFile.empty()) {
        _recorder = std::make_unique<Recorder>(RecordingHeader{.version = std::string(kGameVersion),
                                                               .scene = _options.scene,
                                                               .seed = _options.seed,
                                                               .level = _startLevel});
        _services->input.SetListener(_recorder.get());
    }
    _driver = std::make_unique<engine::HeadlessDriver>(_runtime);
    _limit = FrameLimit();
}

GameWindowOptions GameSession::WindowOptions() const {
    GameWindowOptions options;
    // A recorded window session runs on steady frames, which a headless playback repeats.
    options.steadyFrames = !_options.recordFile.empty() || _replaying;
    return options;
}

void GameSession::WindowFailed() {
    engine::Debug::LogWarning("no window could be opened; running headless");
    _window.reset();
    _limit = FrameLimit();
}

void GameSession::UseProgressOf(const std::string& scene) {
    const std::filesystem::path folder = SceneDataFolder(_dataRoot, scene);
    if (folder == _dataDir) return;
    // A folder that cannot be used gives the scene a store in memory (saying so), never the last
    // scene's progress.
    _dataDir = folder;
    engine::Application::SetPersistentDataPath(folder.string());
    // The new store takes the runtime's settings slot before the old one lets it go.
    _services->settings = std::make_unique<engine::SettingsStore>(_runtime, folder);
}

int GameSession::FrameLimit() const {
    if (_options.frames) return *_options.frames;
    if (_window) return -1; // until the window closes
    if (_options.autoplay) return kAutoplayMaxFrames;
    if (!_script->Finished()) return _script->LastFrame() + 120;
    return kDefaultHeadlessFrames;
}

void GameSession::CaptureRunPicture() {
    if (!_options.runPictures) return;
    // One picture per run, two seconds in, so a reader sees each level being played.
    const auto& runs = _tracker.Runs();
    if (runs.empty() || !runs.back().Going() || _frame != runs.back().startFrame + kRunPictureFrame) return;
    const std::filesystem::path shotDir = _dataDir / "screenshots";
    if (auto made = engine::DataFiles::EnsureFolder(shotDir); !made) {
        engine::Debug::LogError("run picture skipped: " + made.Error());
        return;
    }
    const std::string path = (shotDir / ("run-" + std::to_string(runs.size()) + ".png")).string();
    constexpr int width = engine::Screen::kDefaultWidth; // the size of a --screenshot
    constexpr int height = engine::Screen::kDefaultHeight;
    // Captured now; drawn on the CPU (no GL driver in the process), encoded and written on the
    // writer's thread while the game goes on, by the cores the game's thread leaves free.
    if (!_pictureRenderer)
        _pictureRenderer =
            std::make_unique<engine::SoftwareBackend>(width, height, engine::SoftwareBackend::SpareThreads());
    _services->render.RenderTo(*_pictureRenderer, width, height);
    _pictureWriter.Write(_pictureRenderer->TakeDrawing(), path);
}

void GameSession::CollectRunPictures() {
    for (auto& outcome : _pictureWriter.TakeFinished()) {
        if (!outcome.Written()) {
            // Said once; the summary counts the rest.
            if (_unsavedPictures++ == 0)
                engine::Debug::LogError("run picture " + outcome.error +
                                        " (later ones are counted at the end)");
            continue;
        }
        engine::Debug::Log("Screenshot written: " + outcome.path);
        _runPictures.push_back(std::move(outcome.path));
    }
}

bool GameSession::Step() {
    // A stop signal ends the session between frames; Run and the caller then close it as usual.
    if (engine::StopSignals::Received() != 0) _over = true;
    if (_over || (_limit >= 0 && _frame >= _limit)) return false;
#ifdef __EMSCRIPTEN__
    // A page on steady frames skips the animation frames that come sooner than the game's rate.
    if (_window && !_window->FrameDue()) return true;
#endif
    if (_recorder) _recorder->BeginFrame(_frame);
    _script->Apply(_frame, _services->input, &_runtime);
    if (_bot) _bot->BeforeFrame(_frame);
    std::chrono::steady_clock::time_point frameEnd;
    if (_window) {
        if (!_window->Step()) _over = true;
        _frameTimes->Add(_window->LastFrameSeconds() * 1e6);
        frameEnd = _window->LastPresentEnd();
#ifndef __EMSCRIPTEN__
        // The window made meanwhile could not be: the frame ran undrawn, and the rest is headless.
        if (_window->Failed()) {
            frameEnd = std::chrono::steady_clock::now();
            WindowFailed();
        }
#endif
    } else {
        const auto start = std::chrono::steady_clock::now();
        _driver->Step();
        frameEnd = std::chrono::steady_clock::now();
        _frameTimes->Add(std::chrono::duration<double, std::micro>(frameEnd - start).count());
    }
    if (_frame == 0) {
        NoteFirstFrame(frameEnd);
        _services->OpenAudioDevice(); // after the first picture, on a thread of its own
    }
    if (_recorder) _recorder->NoteApplication(_runtime.App().focused, _runtime.App().paused);
    const std::size_t before = _tracker.Runs().size();
    _tracker.Observe(_frame);
    // Every third frame: a layout costs a walk of the canvases, and an overlap a player could see
    // lasts longer than a twentieth of a second.
    if (_frame % kOverlapSampleFrames == 0)
        if (engine::UiSystem* ui = engine::UiSystem::Find())
            _overlaps.Sample(*ui, engine::Screen::Width(), engine::Screen::Height());
    if ((_options.autoplay || _replaying) && !_window) {
        if (_options.runPictures) {
            CaptureRunPicture();
            CollectRunPictures();
        }
        // Without a frame count, an autoplay run ends after its last run, or as the next one begins.
        if (_options.autoplay && !_options.frames && _tracker.Completed() >= kAutoplayRuns &&
            (_tracker.Runs().size() > before || GameManager::Phase() != GamePhase::Running))
            _over = true;
    }
    if (engine::Application::QuitRequested() || engine::StopSignals::Received() != 0) _over = true;
    // Progress that a full disk refused is offered again now and then, not only with the next change.
    if (_frame % kUnsavedRetryFrames == 0 && _services->settings->UnsavedCount() > 0)
        (void)_services->settings->Flush();
    ++_frame;
    return !_over && (_limit < 0 || _frame < _limit);
}

void GameSession::NoteFirstFrame(std::chrono::steady_clock::time_point end) {
    // A window that closed before its first frame presented nothing to time.
    if (end.time_since_epoch().count() == 0) return;
    _startToFirstFrameUs =
        std::chrono::duration<double, std::micro>(end - LaunchClock::ProcessStart()).count();
    std::ostringstream line;
    line << "first frame " << (_window ? "presented " : "made ") << std::fixed << std::setprecision(1)
         << _startToFirstFrameUs / 1000.0 << " ms after " << LaunchClock::StartName();
    engine::Debug::Log(line.str());
}

bool GameSession::ReopenProgress() {
    if (GameManager::Phase() == GamePhase::Running) return false;
    // The new store takes the runtime's settings slot before the old one lets it go.
    _services->settings = std::make_unique<engine::SettingsStore>(_runtime, _dataDir);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
    return true;
}

void GameSession::Run() {
    while (Step()) {
    }
    Finish();
}

void GameSession::Finish() {
    _pictureWriter.WaitAll();
    CollectRunPictures();
    _tracker.Finish(_frame);
    (void)_services->settings->Flush();
}

bool GameSession::ScreenshotsWritten() const {
    return std::all_of(_captures.begin(), _captures.end(),
                       [](const auto& capture) { return capture->Succeeded(); });
}

void GameSession::PrintSummary(std::ostream& out) const {
    out << "progress: started at level " << _startLevel << " of " << _options.scene << " ("
        << _storedLevelAtStart << " finished before, kept in " << _dataDir.string() << ")\n";
    const auto& runs = _tracker.Runs();
    for (std::size_t i = 0; i < runs.size(); ++i)
        PrintRun(out, i, runs[i]);
    const auto won =
        std::count_if(runs.begin(), runs.end(), [](const content::RunRecord& r) { return r.Won(); });
    const auto lost =
        std::count_if(runs.begin(), runs.end(), [](const content::RunRecord& r) { return r.Lost(); });
    out << "record: " << won << " won, " << lost << " lost in " << _frame << " frames (" << std::fixed
        << std::setprecision(1) << static_cast<double>(_frame) / 60.0 << " s of play)\n";
    out.unsetf(std::ios::fixed);
    for (const auto& shot : _runPictures)
        out << "screenshot: " << shot << "\n";
    for (std::size_t i = 0; i < _captures.size(); ++i) {
        const auto& shot = _options.screenshots[i];
        if (_captures[i]->Succeeded())
            out << "screenshot: " << shot.file << "\n";
        else if (_captures[i]->Done())
            out << "screenshot not written: " << shot.file << " (see the log)\n";
        else
            out << "screenshot not taken: " << shot.file << " (frame " << shot.frame << " was not reached)\n";
    }
    // Last, so what was lost is what a reader sees at the end.
    if (const std::string unsaved = NotSaved(); !unsaved.empty()) out << "not saved: " << unsaved << "\n";
}

std::string GameSession::NotSaved() const {
    std::string text;
    auto add = [&](std::size_t count, const std::string& what) {
        if (count > 0) text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    add(_services->settings->UnsavedCount(), "change(s) of progress in " + _dataDir.string());
    if (_services->analyticsOutbox)
        add(_services->analyticsOutbox->PendingCount(),
            "analytics report(s) for " + _services->analyticsOutbox->File().string());
    add(_unsavedPictures, "run picture(s)");
    return text;
}

bool GameSession::WriteAudio(const std::filesystem::path& path) const {
    const auto written = _services->audio.WriteRecording(path);
    if (!written) engine::Debug::LogError("audio " + written.Error());
    return written.Ok();
}

bool GameSession::WriteReport(const std::filesystem::path& path) const {
    Report report = BuildReport(_frame, _tracker, _log.Entries());
    report.frameTimes = _frameTimes->Summary();
    report.uiOverlaps = _overlaps.Pairs();
    report.frameTimes.startToFirstFrameUs = _startToFirstFrameUs;
    report.frameTimes.startMeasuredFrom = LaunchClock::FromLauncher() ? "launcher" : "main";
    const std::string text = engine::JsonUtility::ToJson(report) + "\n";
    const auto written = engine::DataFiles::WriteFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!written) engine::Debug::LogError("report " + written.Error());
    return written.Ok();
}

bool GameSession::WriteRecording(const std::filesystem::path& path) const {
    if (!_recorder) return false;
    const auto written = _recorder->Write(path, _frame, engine::Screen::Width(), engine::Screen::Height());
    if (!written) engine::Debug::LogError("recording " + written.Error());
    return written.Ok();
}

std::string GameSession::RecordingText() const {
    return _recorder ? _recorder->Text(_frame, engine::Screen::Width(), engine::Screen::Height())
                     : std::string();
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << UsageText();
        return 0;
    }
    if (options.checkDisplay) {
        std::string why;
        if (CanOpenWindow(&why)) return 0;
        err << "stackrun: " << why << "\n";
        return 1;
    }
    std::string error;
    auto session = GameSession::Open(options, error);
    if (!session) {
        err << "stackrun: " << error << "\n";
        return 2;
    }
    session->Run();
    if (session->Headless() || options.autoplay) session->PrintSummary(out);
    int status = 0;
    if (!session->ScreenshotsWritten()) {
        err << "stackrun: not every screenshot asked for was written\n";
        status = 1;
    }
    if (!options.audioOut.empty()) {
        if (session->WriteAudio(options.audioOut)) {
            out << "audio: " << options.audioOut << "\n";
        } else {
            err << "stackrun: cannot write the audio " << options.audioOut << "\n";
            status = 1;
        }
    }
    // Written on a stop signal too: the session so far is what someone will want to see again.
    if (!options.recordFile.empty()) {
        if (session->WriteRecording(options.recordFile)) {
            out << "recording: " << options.recordFile << "\n";
        } else {
            err << "stackrun: cannot write the recording " << options.recordFile << "\n";
            status = 1;
        }
    }
    if (!options.reportFile.empty() && !session->WriteReport(options.reportFile)) {
        err << "stackrun: cannot write the report " << options.reportFile << "\n";
        status = 1;
    }
    if (const int signal = engine::StopSignals::Received(); signal != 0) {
        err << "stackrun: stopped by signal " << signal << " after " << session->Frames() << " frames\n";
        return engine::StopSignals::ExitStatus(signal);
    }
    return status;
}

} // namespace stackrun
