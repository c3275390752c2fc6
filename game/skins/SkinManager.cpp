/*
 * Answers which skins exist, which are owned and which are selected, and records changes to the
 * last two. Awake fills the static catalogue and owned list that the other methods work on, so it
 * must run before them. Selections are not cached: each query reads PlayerPrefs again and checks
 * the index against the catalogue. Unlocking and selecting tell the rest of the game through the
 * ball or hole event of the skin's kind.
 */
#include "game/skins/SkinManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/Events.h"
#include "game/skins/InvalidOperationError.h"
#include "platform/core/Debug.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PlayerPrefs.h"

using Torvane::Events;

namespace Gulfway {
namespace {

bool Contains(const std::vector<SkinInfo>& list, int index) {
    return std::any_of(list.begin(), list.end(), [index](const SkinInfo& s) { return s.index == index; });
}

} // namespace

void SkinManager::Awake() {
    if (skinsSettings) {
        skins = skinsSettings;
    } else {
        engine::Debug::LogError("SkinManager on \"" + Name() +
                                "\" has no skins settings; no skins are offered");
        // An empty catalogue keeps Catalogue() from throwing in the steps below and in later list
        // queries.
        skins = std::make_shared<SkinsSettings>();
    }
    // The catalogue must be in place first, because the owned set falls back on its default
    // indexes.
    unlockedSkins = GetSkinsFromSettingsStore();
    ReportUnknownSelection(BallCurrentSkinKey, true);
    ReportUnknownSelection(HoleCurrentSkinKey, false);
}

const SkinsSettings& SkinManager::Catalogue() {
    if (!skins)
        throw std::logic_error("no skin catalogue: a SkinManager must be created before skins are asked for");
    return *skins;
}

void SkinManager::ReportUnknownSelection(std::string_view key, bool ball) {
    // No stored selection is the normal state of a new player, so nothing is reported.
    if (!engine::PlayerPrefs::HasKey(key)) return;
    const int stored = engine::PlayerPrefs::GetInt(key, 0);
    if (ball ? BallSkinsContains(stored) : HoleSkinsContains(stored)) return;
    const SkinsSettings& catalogue = Catalogue();
    const int fallback = ball ? catalogue.defalutBallSkinIndex : catalogue.defaultHoleSkinIndex;
    engine::Debug::LogError("the " + std::string(ball ? "ball" : "hole") + " skin stored under \"" +
                            std::string(key) + "\" (" + std::to_string(stored) +
                            ") is not in the skin catalogue; showing the default skin " +
                            std::to_string(fallback) + " instead");
}

const std::vector<SkinInfo>& SkinManager::GetBallSkins() {
    return Catalogue().ballSkins;
}

const std::vector<SkinInfo>& SkinManager::GetHoleSkins() {
    return Catalogue().holeSkins;
}

SkinInfo SkinManager::GetBallSkin(int index) {
    // A linear search that returns a copy, so the caller's SkinInfo stays valid if a later scene
    // replaces the catalogue.
    for (const SkinInfo& skin : GetBallSkins())
        if (skin.index == index) return skin;
    throw std::runtime_error("No such ball skin with index " + std::to_string(index) + " found");
}

SkinInfo SkinManager::GetHoleSkin(int index) {
    for (const SkinInfo& skin : GetHoleSkins())
        if (skin.index == index) return skin;
    throw std::runtime_error("No such hole skin with index " + std::to_string(index) + " found");
}

bool SkinManager::BallSkinsContains(int index) {
    return Contains(GetBallSkins(), index);
}

bool SkinManager::HoleSkinsContains(int index) {
    return Contains(GetHoleSkins(), index);
}

SkinInfo SkinManager::GetBallCurrentSkin() {
    const int fallback = Catalogue().defalutBallSkinIndex;
    const int stored = engine::PlayerPrefs::GetInt(BallCurrentSkinKey, fallback);
    // If 7 is stored but the catalogue holds 0 to 2 with default 0, skin 0 is returned and the
    // stored 7 stays. The default itself must be in the list, or GetBallSkin throws.
    return GetBallSkin(BallSkinsContains(stored) ? stored : fallback);
}

SkinInfo SkinManager::GetHoleCurrentSkin() {
    const int fallback = Catalogue().defaultHoleSkinIndex;
    const int stored = engine::PlayerPrefs::GetInt(HoleCurrentSkinKey, fallback);
    return GetHoleSkin(HoleSkinsContains(stored) ? stored : fallback);
}

bool SkinManager::IsSkinUnlocked(int skinIndex) {
    return std::find(unlockedSkins.begin(), unlockedSkins.end(), skinIndex) != unlockedSkins.end();
}

const std::vector<int>& SkinManager::GetUnlockedSkinIndexes() {
    // This is the live list, not a snapshot: a later unlock adds to it and may invalidate
    // iterators held by the caller.
    return unlockedSkins;
}

void SkinManager::UnlockSkin(int index) {
    // The check comes before any change, so a repeated unlock leaves no duplicate in the list and
    // raises no event.
    if (IsSkinUnlocked(index))
        throw InvalidOperationError("Skin with " + std::to_string(index) + " index has been unlocked.");
    unlockedSkins.push_back(index);
    // The index is already in the list, so a handler that asks IsSkinUnlocked gets true. The ball
    // list is tested first, so an index in both lists would count as a ball skin, which is why the
    // kinds must not share numbers.
    if (BallSkinsContains(index))
        Events::BallSkinUnlocked.Call(index);
    else if (HoleSkinsContains(index))
        Events::HoleSkinUnlocked.Call(index);
    AddSkinsToSettingsStore(unlockedSkins);
}

void SkinManager::SelectSkin(int index) {
    if (!IsSkinUnlocked(index))
        throw std::runtime_error("Skin with index " + std::to_string(index) + " in not unlocked.");
    if (BallSkinsContains(index)) {
        // The choice is stored before the event, so a handler that reads the current skin gets the
        // new one.
        engine::PlayerPrefs::SetInt(BallCurrentSkinKey, index);
        Events::BallSkinSelected.Call(index);
    } else if (HoleSkinsContains(index)) {
        engine::PlayerPrefs::SetInt(HoleCurrentSkinKey, index);
        Events::HoleSkinSelected.Call(index);
    }
}

std::vector<int> SkinManager::GetSkinsFromSettingsStore() {
    const SkinsSettings& catalogue = Catalogue();
    std::vector<int> defaults{catalogue.defalutBallSkinIndex, catalogue.defaultHoleSkinIndex};
    // The defaults are passed as JSON, so a first start takes the same parsing path as a saved
    // set: defaults 0 and 5 are read as {"array":[0,5]}. Reading does not store them.
    const std::string text =
        engine::PlayerPrefs::GetString(UnlockedSkinsKey, engine::JsonUtility::ToJson(ArrayHolder(defaults)));
    ArrayHolder holder;
    if (const engine::Status status = engine::JsonUtility::FromJsonOverwrite(text, holder); !status) {
        // One bad save must not make the game unlaunchable. The text stays as it is, so
        // nothing is lost before the next unlock writes a fresh set.
        engine::Debug::LogError("the owned skins stored under \"" + std::string(UnlockedSkinsKey) +
                                "\" cannot be read (" + status.Error() + "): \"" + text +
                                "\"; using the default skins until the next unlock");
        // The defaults are returned rather than the holder, which a failed parse may have left
        // partly filled.
        return defaults;
    }
    return holder.array;
}

void SkinManager::AddSkinsToSettingsStore(const std::vector<int>& unlocked) {
    // The whole set is written each time and replaces the former text, even one that could not be
    // read.
    engine::PlayerPrefs::SetString(UnlockedSkinsKey, engine::JsonUtility::ToJson(ArrayHolder(unlocked)));
}

} // namespace Gulfway
