// The settings store in one screen: game code keeps its progress with engine::PlayerPrefs
// (integers and strings by key, each change committed before the call returns). Where the
// values live is the runtime's choice: in memory (tests, tools), or in a folder, where the next
// session finds them. Here two sessions run one after the other, first in memory, then in a
// temporary folder.
//   build/debug/examples/example_settings_store
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"

using namespace engine;

// Counts the sessions it has seen and keeps the best score.
class Progress : public Component {
public:
    int score = 0;
    void Start() override {
        const int plays = PlayerPrefs::GetInt("plays", 0) + 1; // the default when the key is new
        PlayerPrefs::SetInt("plays", plays);
        PlayerPrefs::SetInt("best", std::max(score, PlayerPrefs::GetInt("best", 0)));
        PlayerPrefs::SetString("lastScore", std::to_string(score));
    }
};

struct Seen {
    int plays = 0, best = 0;
};

// One session: a fresh runtime whose store is in `folder` (empty: in memory), one frame played.
Seen Session(const std::filesystem::path& folder, int score) {
    Runtime runtime;
    EngineServices services(runtime, {.persistentFolder = folder});
    GameObject::Create("Progress").AddComponent<Progress>().score = score;
    HeadlessDriver(runtime).Step();
    return {PlayerPrefs::GetInt("plays"), PlayerPrefs::GetInt("best")};
}

int main() {
    const Seen memory1 = Session({}, 30), memory2 = Session({}, 20);
    std::printf("in memory: plays %d then %d, best %d then %d\n", memory1.plays, memory2.plays, memory1.best,
                memory2.best);

    std::string name = (std::filesystem::temp_directory_path() / "stackrun-example-XXXXXX").string();
    if (!mkdtemp(name.data())) return 1;
    const std::filesystem::path folder = name;
    const Seen kept1 = Session(folder, 30), kept2 = Session(folder, 20);
    std::printf("in %s: plays %d then %d, best %d then %d\n", folder.filename().c_str(), kept1.plays,
                kept2.plays, kept1.best, kept2.best);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const bool forgotten = memory2.plays == 1 && memory2.best == 20;
    const bool kept = kept2.plays == 2 && kept2.best == 30;
    return forgotten && kept ? 0 : 1;
}
