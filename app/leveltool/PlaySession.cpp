/*
 * Builds the function a playtest calls to start one headless autoplay game. Each call makes a
 * Session, which owns a data folder and the game running on it, fills the options from the request
 * and opens the game; the caller then drives it through Step and reads Frames and Runs. Destroying
 * the Session writes the recording if one was asked for, then releases the game, then its folder.
 */
#include "app/leveltool/PlaySession.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h> // getpid: temporary folders of concurrent runs stay apart

#include "app/GameApp.h"
#include "app/Options.h"
#include "platform/core/Debug.h"

namespace leveltool {
namespace {

// A fresh, empty data folder for one run, removed when the run is over.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        _path = std::filesystem::temp_directory_path() /
                ("stackrun_playtest_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // Clearing the path drops leftovers of an earlier process that had the same id. The
        // error_code overload reports a failure without throwing, which matters most in the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

class Session final : public content::HeadlessPlay {
public:
    // The body runs before any member is destroyed, so the game still exists while its recording
    // is written. After a failed Open the pointer is null and nothing is written.
    ~Session() override {
        if (session && !recording.empty() && !session->WriteRecording(recording))
            engine::Debug::LogError("playtest recording not written: " + recording.string());
    }
    bool Step() override { return session->Step(); }
    [[nodiscard]] int Frames() const override { return session->Frames(); }
    [[nodiscard]] const std::vector<content::RunRecord>& Runs() const override {
        return session->Runs().Runs();
    }

    TempFolder data; // made before the session and removed after it
    std::unique_ptr<stackrun::GameSession> session;
    std::filesystem::path recording; // written when the session ends; empty = none
};

} // namespace

content::PlayFunction PlayFunctionFor(const std::string& scene, const std::filesystem::path& recordDir) {
    return [scene, recordDir](const content::PlayRequest& request,
                              std::string& error) -> std::unique_ptr<content::HeadlessPlay> {
        auto played = std::make_unique<Session>();
        stackrun::Options o;
        o.headless = true;
        o.autoplay = true;
        o.mute = true;
        o.runPictures = false; // nothing to look at, and no GL context to open
        o.scene = scene;
        o.seed = request.seed;
        o.policy = request.policy;
        o.frames = request.maxFrames;
        o.levelsDir = request.levelsDir.string();
        o.dataDir = played->data.Path().string();
        o.startLevel = request.startLevel;
        if (!recordDir.empty()) {
            // Levels folder packs/hard, slot 3 and seed 7 give hard-level3-seed7.rec.
            played->recording = recordDir / (request.levelsDir.filename().string() + "-level" +
                                             std::to_string(request.startLevel) + "-seed" +
                                             std::to_string(request.seed) + ".rec");
            o.recordFile = played->recording.string();
        }
        played->session = stackrun::GameSession::Open(o, error);
        // Returning here destroys played, and its data folder with it.
        if (!played->session) return nullptr;
        return played;
    };
}

} // namespace leveltool
