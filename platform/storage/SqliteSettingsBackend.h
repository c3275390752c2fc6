// SqliteSettingsBackend: settings in one SQLite database file, one row per key.
//
// One connection, WAL journal, every write its own transaction (committed when the call
// returns). Durability, chosen per store:
//   Normal (the default): a commit is in the WAL in the operating system's hands when the
//     call returns, so a killed or crashed process loses nothing and never corrupts the file;
//     a power cut may undo the last commits but still leaves a valid database. About 20 us a
//     write here, against about 175 us for Full, which matters because the coin counter is
//     written on every pickup.
//   Full: each commit also waits for the disk (survives a power cut too).
// Opening checks the file: one that is not a database, is damaged, or holds another schema is
// renamed aside ("settings.db.bad-20250101-120000") together with its WAL and shared-memory
// files, never checkpointed into, logged with both paths, and a fresh database takes its place;
// nothing is deleted. A WAL whose frames fail their checksums (SQLite would silently drop them
// and what follows) is logged and copied aside before it is opened. Values are always bound as
// SQL parameters.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/storage/SettingsBackend.h"

namespace engine {

enum class SyncLevel { Normal, Full };

struct SqliteSettingsOptions {
    SyncLevel synchronous = SyncLevel::Normal;
    /// How long a write waits for another process holding the file, milliseconds.
    int busyTimeoutMs = 250;
};

class SqliteSettingsBackend final : public SettingsBackend {
public:
    /// Opens or creates the database `file` (its folder must exist). Fails only when no usable
    /// database can be had at that path (for example the folder is read-only).
    [[nodiscard]] static Result<std::unique_ptr<SqliteSettingsBackend>>
    Open(const std::filesystem::path& file, SqliteSettingsOptions options = {});
    /// The values in `file` read without writing anything (no journal change, no checkpoint), for
    /// a folder this process may not write; no file gives no values.
    [[nodiscard]] static Result<std::vector<SettingEntry>> ReadValues(const std::filesystem::path& file);
    ~SqliteSettingsBackend() override;
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    [[nodiscard]] std::vector<SettingEntry> LoadAll() override;
    [[nodiscard]] Status Write(std::string_view key, const SettingValue& value) override;
    [[nodiscard]] Status Erase(std::string_view key) override;
    [[nodiscard]] Status EraseAll() override;
    [[nodiscard]] std::string Describe() const override;

    [[nodiscard]] const std::filesystem::path& File() const;
    [[nodiscard]] SyncLevel Synchronous() const;

private:
    struct Impl;
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    /// Use Open.
    SqliteSettingsBackend(PassKey, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace engine
