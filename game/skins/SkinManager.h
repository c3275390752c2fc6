// SkinManager: the skin catalogue in use and the skins the player owns, with unlocking and
// selecting. State is static and lives from the creation of the component to the end of the
// process (a later scene's SkinManager replaces it, reading the owned set again).
//
// Stored: "Ball" and "Hole" (selected indexes, defaulting to the catalogue's defaults) and
// "Skins" (the owned set as {"array":[...]}, written by the first unlock).
//
// Notes:
//  - Failures throw with the messages callers expect: InvalidOperationError for unlocking an
//    owned skin, std::runtime_error for selecting one not owned and for an index not in the
//    catalogue. A failing call changes nothing.
//  - Bad saves do not stop the game: a "Skins" text that cannot be read is logged and the
//    default owned set is used (the text stays until the next unlock rewrites it); a stored
//    "Ball" or "Hole" index missing from the catalogue is logged when the manager is created
//    and the default skin of that kind stands in for it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/skins/SkinInfo.h"
#include "game/skins/SkinsSettings.h"
#include "platform/core/Component.h"

namespace Gulfway {

class SkinManager : public engine::Component {
public:
    /// The catalogue, set in the scene.
    std::shared_ptr<const SkinsSettings> skinsSettings;

    static constexpr std::string_view BallCurrentSkinKey = "Ball";
    static constexpr std::string_view HoleCurrentSkinKey = "Hole";
    static constexpr std::string_view UnlockedSkinsKey = "Skins";

    /// Takes the catalogue and reads the owned set from the settings store.
    void Awake() override;

    [[nodiscard]] static const std::vector<SkinInfo>& GetBallSkins();
    [[nodiscard]] static const std::vector<SkinInfo>& GetHoleSkins();
    /// The first skin of the list with that index; throws when there is none.
    [[nodiscard]] static SkinInfo GetBallSkin(int index);
    [[nodiscard]] static SkinInfo GetHoleSkin(int index);
    [[nodiscard]] static bool BallSkinsContains(int index);
    [[nodiscard]] static bool HoleSkinsContains(int index);
    /// The stored selection, or the default skin when nothing (or no known skin) is stored.
    [[nodiscard]] static SkinInfo GetBallCurrentSkin();
    [[nodiscard]] static SkinInfo GetHoleCurrentSkin();
    [[nodiscard]] static bool IsSkinUnlocked(int skinIndex);
    /// Owned skins, ball and hole mixed, in order of acquisition.
    [[nodiscard]] static const std::vector<int>& GetUnlockedSkinIndexes();
    /// Adds a skin to the owned set, raises its kind's unlock event, then stores the set.
    static void UnlockSkin(int index);
    /// Stores an owned skin as its kind's selection, then raises its kind's select event.
    static void SelectSkin(int index);

private:
    struct ArrayHolder {
        std::vector<int> array;

        ArrayHolder() = default;
        explicit ArrayHolder(std::vector<int> values)
            : array(std::move(values)) {}

        template <class Json>
        void JsonFields(Json& json) {
            json.Field("array", array);
        }
    };

    [[nodiscard]] static std::vector<int> GetSkinsFromSettingsStore();
    static void AddSkinsToSettingsStore(const std::vector<int>& unlocked);
    [[nodiscard]] static const SkinsSettings& Catalogue();
    static void ReportUnknownSelection(std::string_view key, bool ball);

    static inline std::shared_ptr<const SkinsSettings> skins;
    static inline std::vector<int> unlockedSkins;
};

} // namespace Gulfway
