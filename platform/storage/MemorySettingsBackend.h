// MemorySettingsBackend: a settings backend that keeps values in memory only (tests, and the
// fallback when no settings file can be opened).
//
// Several backends may share one Data, so a test can close a store and open a new one on the
// same values, as an application restart would.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/SettingsBackend.h"

namespace engine {

class MemorySettingsBackend final : public SettingsBackend {
public:
    using Data = std::map<std::string, SettingValue, std::less<>>;

    /// Fresh, empty values.
    MemorySettingsBackend()
        : _data(std::make_shared<Data>()) {}
    /// Values shared with whoever else holds `data` (never null).
    explicit MemorySettingsBackend(std::shared_ptr<Data> data)
        : _data(std::move(data)) {}

    [[nodiscard]] std::vector<SettingEntry> LoadAll() override;
    [[nodiscard]] Status Write(std::string_view key, const SettingValue& value) override;
    [[nodiscard]] Status Erase(std::string_view key) override;
    [[nodiscard]] Status EraseAll() override;
    [[nodiscard]] std::string Describe() const override { return "memory"; }

    [[nodiscard]] const std::shared_ptr<Data>& SharedData() const { return _data; }

private:
    std::shared_ptr<Data> _data;
};

} // namespace engine
