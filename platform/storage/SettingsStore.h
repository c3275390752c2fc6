// SettingsStore: the persistent settings store, integers and strings by key.
//
// A runtime service (the app or a test creates one per Runtime; PlayerPrefs reaches it). Every
// value lives in memory, loaded once at open; every change is written to the backend at once
// and committed before the call returns. A write that fails (read-only folder, full disk) is
// logged and the value stays in memory, so the game goes on; the failed keys are written
// again after the next write that succeeds. Only the first failure of a run of failures is
// logged, so a broken disk does not flood the log on every coin.
//
// Reading a key as the other type (GetInt of a string) gives the default; setting a key
// replaces its value whatever its type.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/FolderLock.h"
#include "platform/storage/SettingsBackend.h"
#include "platform/storage/SqliteSettingsBackend.h"

namespace engine {

class Runtime;

class SettingsStore {
public:
    /// Name of the database file inside the settings folder.
    static constexpr const char* FileName = "settings.db";

    /// Values in memory only (tests).
    explicit SettingsStore(Runtime& runtime);
    /// The SQLite file FileName in `folder` (created when missing), the folder locked against
    /// other processes. When the folder is busy, read-only or full, the saved values are read
    /// and played from, changes are kept in memory only and that is logged once (Persistent()
    /// is false); Flush opens the file again once that may work (never for a busy folder).
    SettingsStore(Runtime& runtime, const std::filesystem::path& folder, SqliteSettingsOptions options = {});
    /// Any backend (never null).
    SettingsStore(Runtime& runtime, std::unique_ptr<SettingsBackend> backend);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The integer under `key`, or `defaultValue` when it is absent or a string.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores and commits at once (see above for failures).
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when it is absent or an integer.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Stores and commits at once.
    void SetString(std::string_view key, std::string_view value);
    /// Whether `key` holds a value of either type.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    /// Removes `key` (committed at once); an absent key is fine.
    void DeleteKey(std::string_view key);
    /// Removes every key (committed at once).
    void DeleteAll();

    /// Writes the changes that failed before (opening the file again first when it could not be
    /// written at start); true when nothing is left unsaved.
    [[nodiscard]] bool Flush();
    /// False when the values are kept in memory only (chosen, or because no file could be opened).
    [[nodiscard]] bool Persistent() const { return _persistent; }
    /// Changes not yet stored because their writes failed.
    [[nodiscard]] std::size_t UnsavedCount() const { return _unsaved.size() + (_unsavedEraseAll ? 1 : 0); }
    [[nodiscard]] const SettingsBackend& Backend() const { return *_backend; }

private:
    std::unique_ptr<SettingsBackend> OpenFileBackend();
    bool TryReopen();
    void Load();
    void Store(std::string_view key);
    void Report(const Status& status);
    void RetryUnsaved();

    Runtime& _runtime;
    std::filesystem::path _folder; // empty for stores not kept in a folder
    SqliteSettingsOptions _options;
    std::unique_ptr<FolderLock> _lock;
    bool _reopen = false;
    std::unique_ptr<SettingsBackend> _backend;
    std::map<std::string, SettingValue, std::less<>> _values;
    std::set<std::string, std::less<>> _unsaved;
    bool _unsavedEraseAll = false;
    bool _failing = false;
    bool _persistent = false;
};

} // namespace engine
