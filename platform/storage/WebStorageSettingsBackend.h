// WebStorageSettingsBackend: settings in the browser's localStorage (web build only), one
// item per key, so progress survives a reload and a closed tab.
//
// Items are named by the store's place and the key ("/stackrun/settings.db/level") and hold
// "i:" plus the decimal integer or "s:" plus the string. localStorage writes are synchronous
// and the browser keeps them, so a write that returned success is stored. A write the browser
// refuses (quota full, storage disabled, a private window's limits) fails with the browser's
// reason and the store keeps the value in memory. Items of other stores, or with a value in no
// known form, are left alone.
//
// One tab saves at a time: the page holds a lock (the Web Locks API, or a lease in localStorage
// where that is missing) and a tab that does not get it plays from the stored values without
// writing them (PageSaves is false), so a tab that is behind never writes over the other's.
#pragma once

#include <memory>
#include <string>

#include "platform/storage/Result.h"
#include "platform/storage/SettingsBackend.h"

namespace engine {

class WebStorageSettingsBackend final : public SettingsBackend {
public:
    /// The store named `place`; fails when the page may not use localStorage at all.
    [[nodiscard]] static Result<std::unique_ptr<WebStorageSettingsBackend>> Open(std::string place);
    /// Whether this page holds the saver's lock (false while another tab of the game does).
    [[nodiscard]] static bool PageSaves();

    [[nodiscard]] std::vector<SettingEntry> LoadAll() override;
    [[nodiscard]] Status Write(std::string_view key, const SettingValue& value) override;
    [[nodiscard]] Status Erase(std::string_view key) override;
    [[nodiscard]] Status EraseAll() override;
    [[nodiscard]] std::string Describe() const override { return "browser storage " + _prefix; }

    /// Use Open.
    explicit WebStorageSettingsBackend(std::string prefix)
        : _prefix(std::move(prefix)) {}

private:
    std::string _prefix; // place + "/"
};

} // namespace engine
