// SettingsBackend: where the settings store keeps its values (an SQLite file, or memory).
//
// The store holds every value in memory and hands each change to its backend at once; a
// backend commits each call on its own (there is no batching), so a value whose write
// returned success survives the process being killed right after.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/storage/Result.h"

namespace engine {

/// A stored value: a 32-bit integer or a string.
using SettingValue = std::variant<int, std::string>;

/// One stored key and its value.
struct SettingEntry {
    std::string key;
    SettingValue value;
};

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    /// Every stored entry; called once, when the store opens.
    [[nodiscard]] virtual std::vector<SettingEntry> LoadAll() = 0;
    /// Stores `value` under `key` (replacing any value), committed before it returns.
    [[nodiscard]] virtual Status Write(std::string_view key, const SettingValue& value) = 0;
    /// Removes `key`; removing an absent key succeeds.
    [[nodiscard]] virtual Status Erase(std::string_view key) = 0;
    /// Removes every key.
    [[nodiscard]] virtual Status EraseAll() = 0;
    /// Where the values go, for log lines ("memory", a file path).
    [[nodiscard]] virtual std::string Describe() const = 0;
};

} // namespace engine
