// The settings store: values by key, committed at once, surviving restarts, kills and bad files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "platform/storage/DataFiles.h"
#include "platform/storage/MemorySettingsBackend.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::TempFolder;

namespace {

std::string JournalMode(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string mode;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The text of the column belongs to the statement, so it is copied into `mode` before this.
    // Finalizing must come before closing, because sqlite3_close refuses while a statement is
    // open; finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

// sqlite3_open creates a missing file, which the cases that start from a bare CREATE TABLE rely
// on. The function returns void because ASSERT_* needs that, and a failed ASSERT leaves only this
// helper, not the calling test.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The result is in directory order, which is unspecified, so a caller should index it only after
// checking its size.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The suffix test leaves out SQLite's side files, whose names end in "-wal" or "-shm"
        // after the ".db".
        if (name.starts_with("settings-bad-") && name.ends_with(".db")) out.push_back(entry.path());
    }
    return out;
}

// A backend whose writes fail while `failing` is set, for the disk-full path.
struct FlakyBackend final : SettingsBackend {
    MemorySettingsBackend inner;
    // Not owned: it points at a local of the test, which flips it after the backend has been moved
    // into a store. The flag must outlive that store, so declare it first.
    bool* failing;
    explicit FlakyBackend(bool* f)
        : failing(f) {}
    // Loading ignores `failing`, so a store can be built over existing values even when every
    // write is set to fail.
    std::vector<SettingEntry> LoadAll() override { return inner.LoadAll(); }
    // A failure returns before `inner` is touched, so `inner` holds exactly what was really stored
    // and a test can compare it with what the store says.
    Status Write(std::string_view key, const SettingValue& value) override {
        return *failing ? Status::Failure("settings: disk is full") : inner.Write(key, value);
    }
    Status Erase(std::string_view key) override {
        return *failing ? Status::Failure("settings: disk is full") : inner.Erase(key);
    }
    Status EraseAll() override {
        return *failing ? Status::Failure("settings: disk is full") : inner.EraseAll();
    }
    std::string Describe() const override { return "flaky"; }
};

} // namespace

class SettingsStoreTest : public EngineTest {
protected:
    // gtest builds a new fixture for each test, so no files are shared between tests. Being a
    // member, it also outlives the stores declared in a test's body.
    TempFolder folder;
};

TEST_F(SettingsStoreTest, ValuesByKeyWithDefaultsAndTypesThroughTheFacade) {
    SettingsStore store(runtime);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 7), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetString("Skins", "{\"array\":[0,5]}");
    EXPECT_EQ(PlayerPrefs::GetInt("level", 7), 3);
    EXPECT_EQ(PlayerPrefs::GetString("Skins", "x"), "{\"array\":[0,5]}");
    // The other type reads as absent; a set replaces whatever type was there.
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Skins", -1), -1);
    PlayerPrefs::SetInt("Skins", 9);
    // Read from the store itself, to show that the facade's writes land in this very object.
    EXPECT_EQ(store.GetInt("Skins"), 9);
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Skins"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreTest, WithoutAStoreReadsGiveDefaultsAndWritesAreReportedLost) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 4), 4);
    PlayerPrefs::SetInt("Coins", 5);
    EXPECT_EQ(log.Count("'Coins' is lost", LogLevel::Error), 1u);
}

TEST_F(SettingsStoreTest, FileStoreKeepsValuesAcrossRestartsInWalMode) {
    // Used both as key and as value. If either were pasted into the SQL text, the quote would end
    // the literal and the rest would run as a statement.
    const std::string hostile = "x'); DROP TABLE settings; --";
    {
        SettingsStore store(runtime, folder.Path());
        ASSERT_TRUE(store.Persistent());
        store.SetInt("level", 4);
        store.SetInt("Coins", -12);
        store.SetString(hostile, hostile);
        // An empty string is a stored value, not an absent one; HasKey after the reopening tells
        // the two apart.
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        EXPECT_EQ(JournalMode(folder / SettingsStore::FileName), "wal");
    }
    SettingsStore reopened(runtime, folder.Path());
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetInt("Coins"), -12);
    EXPECT_EQ(reopened.GetString(hostile), hostile);
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_FALSE(reopened.HasKey("gone"));
    reopened.DeleteAll();
    // Opened while `reopened` is still alive, so the deletion has to be in the file already and
    // cannot be left for the destructor.
    SettingsStore third(runtime, folder.Path());
    EXPECT_FALSE(third.HasKey("level"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreTest, AFileThatIsNotASettingsDatabaseIsMovedAsideAndAFreshStoreIsUsed) {
    std::vector<std::uint8_t> valid;
    {
        SettingsStore store(runtime, folder.Path());
        // 200 values of 100 characters make at least 20000 bytes, enough for the file to span
        // several pages.
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Read only after the store has closed: in WAL mode recent writes may sit in the side file
    // until a checkpoint moves them into the main one.
    valid = enginetest::ReadBytes(folder / SettingsStore::FileName);
    // Half of more than 8192 bytes is over 4096, so the truncated case keeps the database header
    // and loses later content, unlike the garbage case.
    ASSERT_GT(valid.size(), 8192u);
    std::filesystem::remove(folder / SettingsStore::FileName);

    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The first two cases are damaged as files. The last two are sound SQLite databases that only
    // the check of the schema can turn down.
    const std::vector<Case> cases = {
        {"garbage", [](const auto& f) { enginetest::WriteBytes(f, std::vector<std::uint8_t>(3000, 0x5a)); }},
        {"truncated",
         [&](const auto& f) {
             enginetest::WriteBytes(
                 f, std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2));
         }},
        {"other schema", [](const auto& f) { Exec(f, "CREATE TABLE scores (player TEXT, points INTEGER)"); }},
        {"settings with other columns", [](const auto& f) { Exec(f, "CREATE TABLE settings (a, b, c)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the single file expected in MovedAside can only come from
        // this one.
        TempFolder place;
        const auto file = place / SettingsStore::FileName;
        c.make(file);
        // Taken before any store opens the file, as the reference for the byte-by-byte comparison
        // below.
        const auto original = enginetest::ReadBytes(file);
        log.Clear();
        {
            SettingsStore store(runtime, place.Path());
            EXPECT_TRUE(store.Persistent());
            EXPECT_EQ(log.Count(file.string(), LogLevel::Error), 1u);
            EXPECT_EQ(store.GetInt("level", -1), -1);
            store.SetInt("level", 2);
        }
        const auto aside = MovedAside(place.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(enginetest::ReadBytes(aside[0]), original) << "the bad file is kept as it was";
        EXPECT_TRUE(log.Contains(aside[0].string()));
        // Reading 2 back through a new store shows that the replacement was a real file and not
        // just memory.
        SettingsStore again(runtime, place.Path());
        EXPECT_EQ(again.GetInt("level"), 2);
    }
}

TEST_F(SettingsStoreTest, StoredValuesOfOtherKindsAreSkippedWithoutLosingTheRest) {
    { SettingsStore(runtime, folder.Path()).SetInt("d", 4); }
    // The store above has already created the table, so these rows bypass only its type checks.
    // 99999999999 is beyond a 32-bit int (at most 2147483647), x'00ff' is a blob and 1.5 a real:
    // three warnings, while 'b' loads normally.
    Exec(folder / SettingsStore::FileName,
         "INSERT INTO settings VALUES ('a', 99999999999), ('b', 5), ('c', x'00ff'), ('c2', 1.5)");
    SettingsStore store(runtime, folder.Path());
    EXPECT_EQ(store.GetInt("b"), 5);
    EXPECT_EQ(store.GetInt("d"), 4);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(log.Count("ignored", LogLevel::Warning), 3u);
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAFreshDatabaseNotABadOne) {
    enginetest::WriteBytes(folder / SettingsStore::FileName, {});
    SettingsStore store(runtime, folder.Path());
    store.SetInt("level", 1);
    EXPECT_TRUE(MovedAside(folder.Path()).empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeLeavesTheGameRunningInMemory) {
    // A regular file stands where a parent folder is needed, so creating "data" beneath it fails
    // whatever the user's permissions are.
    enginetest::WriteBytes(folder / "blocker", {1, 2, 3});
    SettingsStore store(runtime, folder / "blocker" / "data");
    EXPECT_FALSE(store.Persistent());
    EXPECT_EQ(log.Count("blocker", LogLevel::Error), 1u);
    store.SetInt("Coins", 30);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 30);
}

TEST_F(SettingsStoreTest, FailedWritesKeepValuesInMemoryLogOnceAndAreStoredWhenWritingWorksAgain) {
    bool failing = false;
    auto backend = std::make_unique<FlakyBackend>(&failing);
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference stays good while the store lives.
    FlakyBackend& flaky = *backend;
    SettingsStore store(runtime, std::move(backend));
    store.SetInt("level", 1);
    store.SetString("Skins", "a");
    failing = true;
    for (int coins = 1; coins <= 5; ++coins)
        store.SetInt("Coins", coins);
    store.DeleteKey("Skins");
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_FALSE(store.HasKey("Skins"));
    // Counts keys, not attempts: five failed writes of "Coins" and one failed delete of "Skins"
    // make 2.
    EXPECT_EQ(store.UnsavedCount(), 2u);
    EXPECT_EQ(log.Count("disk is full", LogLevel::Error), 1u);
    failing = false;
    // No separate retry is needed: the next write that succeeds, here of another key, carries the
    // pending ones with it.
    store.SetInt("level", 2);
    EXPECT_EQ(store.UnsavedCount(), 0u);
    const auto data = flaky.inner.SharedData();
    EXPECT_EQ(std::get<int>(data->at("Coins")), 5);
    EXPECT_EQ(std::get<int>(data->at("level")), 2);
    EXPECT_FALSE(data->contains("Skins"));
}

TEST_F(SettingsStoreTest, AFailedDeleteAllIsRedoneWithoutLosingLaterValues) {
    bool failing = true;
    auto backend = std::make_unique<FlakyBackend>(&failing);
    FlakyBackend& flaky = *backend;
    flaky.inner.SharedData()->emplace("old", 1);
    SettingsStore store(runtime, std::move(backend));
    store.DeleteAll();
    failing = false;
    // The pending wipe has to reach the backend before this value does; in the opposite order it
    // would erase "new" as well.
    store.SetInt("new", 2);
    EXPECT_FALSE(flaky.inner.SharedData()->contains("old"));
    EXPECT_EQ(std::get<int>(flaky.inner.SharedData()->at("new")), 2);
}

TEST_F(SettingsStoreTest, SharedMemoryValuesSurviveARestart) {
    auto data = std::make_shared<MemorySettingsBackend::Data>();
    { SettingsStore(runtime, std::make_unique<MemorySettingsBackend>(data)).SetInt("level", 3); }
    SettingsStore store(runtime, std::make_unique<MemorySettingsBackend>(data));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

// A child process writes 1, 2, 3... and reports each write that returned; it is killed at a
// random moment. Reopening must give a valid database holding at least the last reported
// value (the write in flight may or may not have landed).
TEST_F(SettingsStoreTest, AProcessKilledWhileWritingLosesNoCommittedValue) {
    // The fixed seed repeats the same thresholds and delays on each run, though the exact instant
    // of the kill still depends on scheduling.
    std::mt19937 random(20240607);
    int lastReported = 0;
    for (int round = 0; round < 4; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process.
            SettingsStore store(runtime, folder.Path());
            for (int value = lastReported + 1;; ++value) {
                store.SetInt("counter", value);
                store.SetString("text", std::to_string(value));
                // Sent only after both sets have returned, so a reported n means that counter n
                // and text n were committed. The child leaves by _exit or by the signal, so it
                // never runs the fixture's destructors.
                if (write(pipeFds[1], &value, sizeof value) != sizeof value) _exit(1);
            }
        }
        // The parent must drop its copy of the write end, or the draining loop below would wait
        // forever instead of reaching end of file.
        close(pipeFds[1]);
        const int killAfter = std::uniform_int_distribution<int>(20, 400)(random);
        int reported = lastReported, value = 0, received = 0;
        while (received < killAfter && read(pipeFds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            ++received;
        }
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child must not have stopped by itself";
        // Collects reports sent between the last counted one and the kill; without them `reported`
        // would lag behind the stored value.
        while (read(pipeFds[0], &value, sizeof value) == sizeof value)
            reported = value;
        close(pipeFds[0]);
        ASSERT_GT(reported, lastReported);

        SettingsStore reopened(runtime, folder.Path());
        const int stored = reopened.GetInt("counter");
        // With 57 reported last, the counter is 57, or 58 if the kill came before that report.
        // Text is set second, so a stored 58 may go with text 57 or 58.
        EXPECT_TRUE(stored == reported || stored == reported + 1)
            << "stored " << stored << ", reported " << reported;
        const std::string text = reopened.GetString("text");
        EXPECT_TRUE(text == std::to_string(stored) || text == std::to_string(stored - 1)) << text;
        EXPECT_TRUE(MovedAside(folder.Path()).empty()) << "the database must not be damaged";
        // The next child counts on from what is on disk, so values keep rising from round to
        // round.
        lastReported = stored;
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

TEST(DefaultPersistentFolder, FollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointers getenv returned. Later the pointers serve
    // only to tell an unset variable from an empty one.
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataFiles::DefaultPersistentFolder().Value(), "/data/xdg/stackrun");
    setenv("XDG_DATA_HOME", "relative/xdg", 1);
    EXPECT_EQ(DataFiles::DefaultPersistentFolder().Value(), "/home/player/.local/share/stackrun");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFiles::DefaultPersistentFolder().Value(), "/home/player/.local/share/stackrun");
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}
