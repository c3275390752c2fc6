/*
 * Fills one Report by copying values out of the game's singletons, the run tracker, the log and
 * the current runtime's services. Parts that can be absent, such as the UI, the player or the
 * services, are tested first and leave their fields at the defaults. BuildReport has to run while
 * the runtime it reads from is still current.
 */
#include "app/Report.h"

#include "content/Content.h"
#include "content/common/FramingWatch.h"
#include "game/common/ObjectManager.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/stack/CubeEnabler.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PlayerPrefs.h"

namespace stackrun {
namespace {
// An unset label and a label with no text both come out as an empty string.
std::string TextOf(const engine::Ref<engine::RichText>& label) {
    return label ? label->GetText() : std::string();
}
} // namespace

// The fields uiOverlaps and frameTimes are not set here and keep their empty defaults.
Report BuildReport(int frames, const content::RunTracker& runs, const std::vector<engine::LogEntry>& log) {
    Report r;
    r.frames = frames;
    r.phase = PhaseName(GameManager::Phase());
    r.storedLevel = engine::PlayerPrefs::GetInt(Gulfway::LevelsManager::levelIndexKey, 0);
    r.currentLevelIndex = Gulfway::LevelsManager::GetCurrentLevelIndex();
    r.coins = Gulfway::CoinManager::GetCoinsCount();
    if (UI* ui = UI::In()) {
        r.texts.txtScore = TextOf(ui->txtScore);
        r.texts.txtCoinAmount = TextOf(ui->txtCoinAmount);
        r.texts.txtTotalScore = TextOf(ui->txtTotalScore);
        r.texts.successMultiplierText = TextOf(ui->successMultiplierText);
    }
    r.towerVisible = CubeEnabler::VisibleTowerCubes();
    if (ObjectManager* om = ObjectManager::instance.Get(); om && om->stacks)
        r.towerRootLocalY = om->stacks->LocalPosition().y;
    if (Player* player = Player::GetInstance()) r.playerZ = player->GetTransform().Position().z;
    r.objects = static_cast<int>(engine::Runtime::Current().ObjectCount());
    if (const content::FramingWatch* watch = content::FramingWatch::In())
        r.runnerOffScreenFrames = watch->OffScreenFrames();
    r.runs = runs.Runs();
    for (const auto& entry : log)
        r.log.push_back(entry.message);
    if (auto* services = engine::Runtime::Current().GetService<engine::EngineServices>()) {
        for (const auto& e : services->analyticsRecord.Events()) {
            ReportAnalytics a;
            a.event = e.name;
            // The value is a variant and std::get throws on the wrong type, so both the presence
            // and the type are tested. An event without the field keeps the default.
            if (const auto* v = e.Find("level"); v && std::holds_alternative<std::string>(*v))
                a.level = std::get<std::string>(*v);
            if (const auto* v = e.Find("won"); v && std::holds_alternative<bool>(*v))
                a.won = std::get<bool>(*v);
            if (const auto* v = e.Find("score"); v && std::holds_alternative<double>(*v))
                a.score = std::get<double>(*v);
            r.analytics.push_back(std::move(a));
        }
        for (const auto& played : services->audio.Played())
            r.sounds.push_back(played.clip);
        r.music = services->audio.MusicStarted();
    }
    // Only pointers are kept. The writeRecord calls happen later, when the report is written as
    // JSON, so the modules must live until then.
    for (const content::SceneModule& module : content::Modules())
        if (module.writeRecord) r.records.push_back(&module);
    return r;
}

} // namespace stackrun
