// The settings store when the machine is not kind: a read-only or full disk at start, a second
// process on the same folder, a damaged WAL journal, and writes failing at every point of a run.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/SettingsStore.h"
#include "platform/storage/SqliteSettingsBackend.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SmallDisk.h"

using namespace engine;
using enginetest::TempFolder;

namespace fs = std::filesystem;

namespace {

class StoreSafety : public enginetest::EngineTest {
protected:
    TempFolder folder;
};

int StoredLevel(Runtime& runtime, const fs::path& folder) {
    SettingsStore store(runtime, folder);
    return store.GetInt("level", -1);
}

TEST_F(StoreSafety, AReadOnlyOrFullDiskAtStartPlaysFromTheSavedValuesAndSaysSoOnce) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        enginetest::SmallDisk disk("store", std::size_t{256} * 1024);
        if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
        { SettingsStore(runtime, disk.Path()).SetInt("level", 2); }
        if (readOnly)
            ASSERT_TRUE(disk.SetReadOnly(true));
        else
            disk.Fill();
        log.Clear();
        {
            SettingsStore store(runtime, disk.Path());
            EXPECT_EQ(store.GetInt("level"), 2) << "the saved file is readable";
            for (int coins = 1; coins <= 20; ++coins)
                store.SetInt("Coins", coins);
            store.SetInt("level", 3);
            EXPECT_EQ(store.GetInt("level"), 3);
            if (readOnly) {
                EXPECT_FALSE(store.Persistent());
                EXPECT_EQ(log.Count("changes will not be saved"), 1u);
                EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << "one line, not one per write";
            }
            // Space (or write access) comes back: what was kept in memory is stored.
            if (readOnly)
                ASSERT_TRUE(disk.SetReadOnly(false));
            else
                disk.Free();
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(store.UnsavedCount(), 0u);
        }
        EXPECT_EQ(StoredLevel(runtime, disk.Path()), 3);
    }
}

// A second process on the same folder plays from what the first saved and never writes, so
// the first one's newer values are never overwritten with older ones.
TEST_F(StoreSafety, ASecondProcessOnTheFolderSaysSoAndNeverMovesAValueBackwards) {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Runtime own;
        SettingsStore first(own, folder.Path());
        first.SetInt("level", 7);
        char c = 'r';
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
        first.SetInt("level", 8);
        _exit(first.UnsavedCount() == 0 ? 0 : 2);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        SettingsStore second(runtime, folder.Path());
        EXPECT_FALSE(second.Persistent());
        EXPECT_EQ(second.GetInt("level"), 7);
        EXPECT_EQ(log.Count("another stackrun process", LogLevel::Warning), 1u);
        second.SetInt("level", 6);
        ASSERT_EQ(write(go[1], &c, 1), 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        second.SetInt("level", 6);
        EXPECT_FALSE(second.Flush()) << "a busy folder stays read only, even once it is free";
    }
    EXPECT_EQ(StoredLevel(runtime, folder.Path()), 8);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
}

// The database of a process killed mid-run: the last values are in the WAL, not yet in the file.
struct Snapshot {
    std::vector<std::uint8_t> db, wal, shm;
};

Snapshot KilledWithValuesInTheWal(const fs::path& folder, int lastLevel) {
    {
        auto backend = SqliteSettingsBackend::Open(folder / SettingsStore::FileName);
        EXPECT_TRUE(backend.Ok());
        // Enough rows for an interior page above the leaves, all checkpointed on close.
        for (int i = 0; i < 300; ++i)
            EXPECT_TRUE(backend.Value()->Write("key" + std::to_string(i), std::string(60, 'v')).Ok());
    }
    auto live = SqliteSettingsBackend::Open(folder / SettingsStore::FileName);
    for (int level = 1; level <= lastLevel; ++level)
        EXPECT_TRUE(live.Value()->Write("level", level).Ok());
    const fs::path file = folder / SettingsStore::FileName;
    Snapshot s{enginetest::ReadBytes(file), enginetest::ReadBytes(file.string() + "-wal"),
               enginetest::ReadBytes(file.string() + "-shm")};
    return s; // `live` closes here; the snapshot is what a kill would have left
}

void Restore(const fs::path& folder, const Snapshot& s) {
    const fs::path file = folder / SettingsStore::FileName;
    enginetest::WriteBytes(file, s.db);
    enginetest::WriteBytes(file.string() + "-wal", s.wal);
    enginetest::WriteBytes(file.string() + "-shm", s.shm);
}

std::vector<fs::path> Matching(const fs::path& folder, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos) out.push_back(entry.path());
    return out;
}

TEST_F(StoreSafety, ADamagedWalIsLoggedAndKeptAside) {
    TempFolder source;
    Snapshot s = KilledWithValuesInTheWal(source.Path(), 5);
    ASSERT_GT(s.wal.size(), 32u + 4 * 4096u) << "the levels are in the WAL";
    s.wal[s.wal.size() - 100] ^= 0x5a; // inside the last frame's page
    Restore(folder.Path(), s);
    {
        SettingsStore store(runtime, folder.Path());
        EXPECT_EQ(log.Count("is damaged (frame", LogLevel::Error), 1u);
        EXPECT_EQ(store.GetInt("level"), 4) << "the values before the damage";
        EXPECT_EQ(store.GetString("key299").size(), 60u);
    }
    const auto copies = Matching(folder.Path(), "settings-damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].string().ends_with(".db-wal")) << copies[0];
    EXPECT_EQ(enginetest::ReadBytes(copies[0]), s.wal);
    // A sound WAL says nothing.
    TempFolder clean;
    Restore(clean.Path(), KilledWithValuesInTheWal(source.Path(), 3));
    log.Clear();
    EXPECT_EQ(StoredLevel(runtime, clean.Path()), 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(StoreSafety, ADamagedFileIsMovedAsideWithItsWalAndSharedMemoryUntouched) {
    TempFolder source;
    Snapshot s = KilledWithValuesInTheWal(source.Path(), 5);
    // Damage the first page below the schema (the table's root), which the WAL does not hold.
    for (std::size_t i = 4096 + 8; i < 4096 + 200; ++i)
        s.db[i] = 0xff;
    Restore(folder.Path(), s);
    {
        SettingsStore store(runtime, folder.Path());
        EXPECT_EQ(log.Count("moved to", LogLevel::Error), 1u);
        EXPECT_EQ(store.GetInt("level", -1), -1);
    }
    std::vector<fs::path> aside;
    for (const auto& p : Matching(folder.Path(), "settings-bad-"))
        if (p.string().ends_with(".db")) aside.push_back(p);
    ASSERT_EQ(aside.size(), 1u);
    // What is left under the live name is the live store and its own journals only.
    for (const auto& p : Matching(folder.Path(), "settings.db"))
        EXPECT_TRUE(p.filename() == "settings.db" || p.filename() == "settings.db-wal" ||
                    p.filename() == "settings.db-shm")
            << p;
    EXPECT_EQ(enginetest::ReadBytes(aside[0]), s.db) << "never checkpointed into";
    EXPECT_EQ(enginetest::ReadBytes(aside[0].string() + "-wal"), s.wal) << "the WAL moves with it";
    EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
}

// Writes through a real database that fail from one chosen write on (a full disk, a read-only
// remount, an I/O error) until the disk recovers, at each point of a run.
struct FailingBackend final : SettingsBackend {
    std::unique_ptr<SqliteSettingsBackend> inner;
    int failFrom = -1; // the write number that fails first
    int failFor = 0;   // how many writes fail
    int writes = 0;
    std::string error;
    std::vector<SettingEntry> LoadAll() override { return inner->LoadAll(); }
    bool Fails() {
        const int n = writes++;
        return n >= failFrom && n < failFrom + failFor;
    }
    Status Write(std::string_view key, const SettingValue& value) override {
        return Fails() ? Status::Failure(error) : inner->Write(key, value);
    }
    Status Erase(std::string_view key) override {
        return Fails() ? Status::Failure(error) : inner->Erase(key);
    }
    Status EraseAll() override { return Fails() ? Status::Failure(error) : inner->EraseAll(); }
    std::string Describe() const override { return inner->Describe(); }
};

TEST_F(StoreSafety, WritesFailingAtEachPointOfARunNeverMoveTheStoredLevelBackwards) {
    // One run: coins picked up, a level won, a skin bought, more coins, another level.
    auto run = [](SettingsStore& store, int startLevel) {
        for (int i = 1; i <= 5; ++i)
            store.SetInt("Coins", i * 10);
        store.SetInt("level", startLevel + 1);
        store.SetString("Skins", "{\"array\":[0,1]}");
        for (int i = 6; i <= 8; ++i)
            store.SetInt("Coins", i * 10);
        store.SetInt("level", startLevel + 2);
    };
    constexpr int kWrites = 11;
    for (const char* error :
         {"database or disk is full", "attempt to write a readonly database", "disk I/O error"})
        for (int failFor : {1, 3, kWrites})
            for (int failFrom = 0; failFrom < kWrites; ++failFrom) {
                SCOPED_TRACE(std::string(error) + ", from write " + std::to_string(failFrom) + " for " +
                             std::to_string(failFor));
                TempFolder place;
                { SettingsStore(runtime, place.Path()).SetInt("level", 4); }
                bool claimedSaved = false;
                int levelInMemory = 0;
                {
                    auto backend = std::make_unique<FailingBackend>();
                    backend->inner =
                        std::move(SqliteSettingsBackend::Open(place / SettingsStore::FileName)).Value();
                    backend->failFrom = failFrom;
                    backend->failFor = failFor;
                    backend->error = std::string("settings: ") + error;
                    SettingsStore store(runtime, std::move(backend));
                    run(store, store.GetInt("level"));
                    levelInMemory = store.GetInt("level");
                    claimedSaved = store.Flush();
                    EXPECT_EQ(claimedSaved, store.UnsavedCount() == 0);
                }
                // The restart.
                SettingsStore after(runtime, place.Path());
                const int stored = after.GetInt("level");
                EXPECT_GE(stored, 4) << "the stored level went backwards";
                EXPECT_LE(stored, levelInMemory);
                if (claimedSaved) {
                    EXPECT_EQ(stored, levelInMemory) << "reported saved but not stored";
                    EXPECT_EQ(after.GetInt("Coins"), 80);
                    EXPECT_EQ(after.GetString("Skins"), "{\"array\":[0,1]}");
                }
            }
}

} // namespace
