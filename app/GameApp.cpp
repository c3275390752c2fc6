#include "app/GameApp.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/AutoplayBot.h"
#include "app/Report.h"
#include "app/RunTracker.h"
#include "app/Script.h"
#include "content/Content.h"
#include "framework/AutoLoader.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/Screenshot.h"
#include "platform/app/WindowedDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonUtility.h"

namespace stackrun {
namespace {

constexpr int kAutoplayRuns = 6;          // runs a headless autoplay plays when no frame count is given
constexpr int kAutoplayMaxFrames = 60 * 60 * 12;
constexpr int kDefaultHeadlessFrames = 600;

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void PrintRun(std::ostream& out, std::size_t index, const RunRecord& run) {
    out << "run " << index + 1 << ": level " << run.level << " " << run.outcome;
    if (run.outcome == "succeeded") out << " at " << (run.multiplier.empty() ? "?" : run.multiplier);
    out << ", score " << run.hits;
    if (run.outcome == "succeeded") out << ", total " << run.total;
    out << ", coins " << run.coins << "\n";
}

} // namespace

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunGame(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << UsageText();
        return 0;
    }
    std::vector<ScriptCommand> script;
    if (!options.scriptFile.empty()) {
        const auto text = ReadText(options.scriptFile);
        if (!text) {
            err << "stackrun: cannot read script " << options.scriptFile << "\n";
            return 2;
        }
        auto parsed = ParseScript(*text);
        if (!parsed.error.empty()) {
            err << "stackrun: " << options.scriptFile << " " << parsed.error << "\n";
            return 2;
        }
        script = std::move(parsed.commands);
    }
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        auto folder = engine::DataFiles::DefaultPersistentFolder();
        if (!folder) {
            err << "stackrun: " << folder.Error() << " (pass --data-dir DIR)\n";
            return 2;
        }
        dataDir = folder.Value();
    }
    if (auto made = engine::DataFiles::EnsureFolder(dataDir); !made) {
        err << "stackrun: cannot use the data folder " << dataDir.string() << ": " << made.Error() << "\n";
        return 2;
    }

    {
        const auto scenes = content::SceneNames();
        if (std::find(scenes.begin(), scenes.end(), options.scene) == scenes.end()) {
            err << "stackrun: no scene named " << options.scene << "\n";
            return 2;
        }
    }
    const bool headless = options.headless || !HasDisplay();
    engine::LogCapture log;
    engine::Debug::SetStderrLevel(headless ? engine::LogLevel::Warning : engine::LogLevel::Info);
    engine::Random::InitState(options.seed);
    engine::Runtime runtime;
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::EngineServices services(runtime, {.persistentFolder = dataDir, .headlessAudio = headless || options.mute});
    // Content first: the element pools find their templates among its resources at start-up.
    content::RegisterAll({.levelsDir = options.levelsDir});
    Torvane::Core::AutoLoader::LoadAutoLoadableObjects();

    std::unique_ptr<engine::WindowedDriver> window;
    if (!headless) {
        window = std::make_unique<engine::WindowedDriver>(runtime);
        if (!window->Open()) {
            err << "stackrun: no window could be opened; running headless\n";
            window.reset();
        }
    }
    std::vector<std::unique_ptr<engine::FrameCapture>> captures;
    for (const auto& shot : options.screenshots)
        captures.push_back(std::make_unique<engine::FrameCapture>(
            runtime, engine::FrameCaptureRequest{.frame = static_cast<std::uint64_t>(shot.frame) + 1, .path = shot.file}));

    engine::SceneManager::LoadScene(options.scene);

    ScriptPlayer player(std::move(script));
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(services.input);
    RunTracker tracker;
    engine::HeadlessDriver driver(runtime);
    std::vector<std::string> runShots;
    const std::filesystem::path shotDir = dataDir / "screenshots";

    int limit = options.frames.value_or(-1);
    if (limit < 0 && !window) {
        if (options.autoplay)
            limit = kAutoplayMaxFrames;
        else if (!player.Finished())
            limit = player.LastFrame() + 120;
        else
            limit = kDefaultHeadlessFrames;
    }
    int frame = 0;
    for (; limit < 0 || frame < limit; ++frame) {
        player.Apply(frame, services.input);
        if (bot) bot->BeforeFrame(frame);
        if (window) {
            if (!window->Step()) break;
        } else {
            driver.Step();
        }
        const std::size_t before = tracker.Runs().size();
        tracker.Observe(frame);
        if (options.autoplay && !window) {
            // One picture per run, two seconds in, so a reader sees each level being played.
            const auto& runs = tracker.Runs();
            if (!runs.empty() && runs.back().outcome == "running" && frame == runs.back().startFrame + 120) {
                (void)engine::DataFiles::EnsureFolder(shotDir);
                const std::string path = (shotDir / ("run-" + std::to_string(runs.size()) + ".png")).string();
                if (engine::Screenshot::Capture(runtime, path)) runShots.push_back(path);
            }
            if (!options.frames && tracker.Completed() >= kAutoplayRuns && runs.size() > before) break;
            if (!options.frames && tracker.Completed() >= kAutoplayRuns && CurrentPhase() != "running") break;
        }
        if (engine::Application::QuitRequested()) break;
    }
    tracker.Finish(frame);

    if (headless || options.autoplay) {
        const auto& runs = tracker.Runs();
        for (std::size_t i = 0; i < runs.size(); ++i) PrintRun(out, i, runs[i]);
        std::size_t won = 0, lost = 0;
        for (const auto& r : runs) {
            won += r.outcome == "succeeded";
            lost += r.outcome == "failed";
        }
        out << "record: " << won << " won, " << lost << " lost in " << frame << " frames ("
            << std::fixed << std::setprecision(1) << static_cast<double>(frame) / 60.0 << " s of play)\n";
        out.unsetf(std::ios::fixed);
        for (const auto& shot : runShots) out << "screenshot: " << shot << "\n";
        for (const auto& shot : options.screenshots) out << "screenshot: " << shot.file << "\n";
    }
    if (!options.reportFile.empty()) {
        const Report report = BuildReport(frame, tracker, log.Entries());
        std::ofstream file(options.reportFile, std::ios::binary | std::ios::trunc);
        file << engine::JsonUtility::ToJson(report) << "\n";
        if (!file) {
            err << "stackrun: cannot write the report " << options.reportFile << "\n";
            return 1;
        }
    }
    captures.clear();
    runtime.DestroySceneObjects();
    return 0;
}

} // namespace stackrun
