// PlayerPrefs: static access to the current runtime's settings store (see SettingsStore.h),
// the way game code reads and writes its progress.
//
// Without a store, reads give the default and writes are dropped with an error in the log.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

class PlayerPrefs {
public:
    /// The integer under `key`, or `defaultValue` when absent (or a string).
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    /// Committed before it returns.
    static void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when absent (or an integer).
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Committed before it returns.
    static void SetString(std::string_view key, std::string_view value);
    /// Whether `key` holds a value.
    [[nodiscard]] static bool HasKey(std::string_view key);
    /// Committed before it returns.
    static void DeleteKey(std::string_view key);
    /// Committed before it returns.
    static void DeleteAll();

private:
    static SettingsStore* Store();
    static SettingsStore* StoreForWrite(std::string_view key);
};

} // namespace engine
