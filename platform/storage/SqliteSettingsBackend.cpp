/*
 * Keeps settings as rows of one SQLite table, over a single connection whose prepared statements
 * live as long as it does. Open rejects anything but a regular file, copies a damaged journal
 * aside, then runs one open attempt; a file judged bad is renamed away and a second attempt starts
 * fresh. Once open, writes and erases bind their arguments to a prepared statement and pass
 * through one step function that executes it, resets it and turns the result code into a Status.
 * The connection has no mutex of its own, so calls on one backend must not overlap. ReadValues
 * stands apart: it uses its own read-only connection and leaves the file as it is.
 */
#include "platform/storage/SqliteSettingsBackend.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Debug.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class: the
// integer 5 and the text "5" stay distinct, which ReadRows relies on to tell the two setting types
// apart.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// ON CONFLICT needs the key to be a primary key, one reason CheckSchema insists on that before
// these statements are prepared.
constexpr const char* kUpsert = "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO "
                                "UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

/// Why an open attempt failed: the file is bad (move it aside) or the place is (give up).
enum class OpenFailure { None, BadFile, Unusable };

// Outcome of one TryOpen; the default value means success. The reason is text for the log and does
// not affect the choice of recovery.
struct Attempt {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
};

// Extended codes carry the primary code in their low byte, so the mask lets each variant count:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. Codes such as busy, read-only
// or full are not matched, so a healthy file is not moved aside because of its surroundings.
bool IsBadFileCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The connection's own message is more specific than the generic text for the code, but it exists
// only while the connection is open. Callers therefore build the message before they close.
std::string Message(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

// Finalizes on every way out of a scope, early returns included. Finalizing null does nothing, so
// a failed prepare needs no special case.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Runs one statement that returns at most one text row; `out` gets its first column.
int RunText(sqlite3* db, const char* sql, std::string* out = nullptr) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Steps through to the end even when more rows come, since only then is the final code known.
    // The first non-empty text is kept, so of several problems listed by a check just the first is
    // reported.
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
        if (out && out->empty()) {
            const auto* text = sqlite3_column_text(s.stmt, 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
        }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Local time to the second, such as "20250101-120000": 15 characters and the terminator fit the
// buffer. Two calls within one second give the same text, which is why MoveAside looks for a free
// name.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL, not as "".
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_STATIC means SQLite does not copy the bytes: the key must stay alive until Step has
    // run the statement and cleared its bindings. The explicit length lets a view without a
    // terminator work.
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Appends with +=, which adds no path separator: "settings.db" and "-wal" give "settings.db-wal",
// the name SQLite itself uses for the journal.
fs::path Sibling(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

// "settings.db" set aside as "settings-bad-TIME.db": nothing set aside starts with the live
// file's name, and its journals follow its own ("settings-bad-TIME.db-wal").
fs::path AsideName(const fs::path& file, std::string_view why) {
    return file.parent_path() /
           (file.stem().string() + "-" + std::string(why) + "-" + Timestamp() + file.extension().string());
}

// Each byte is widened to unsigned before its shift; a plain uint8_t would be promoted to signed
// int. The bytes 00 00 10 00 give 4096.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// SQLite's WAL checksum: pairs of 32-bit words, in the byte order the WAL's magic names,
// running on from the previous frame's sums.
void WalChecksum(bool bigEndian, const std::uint8_t* data, std::size_t size, std::uint32_t& s0,
                 std::uint32_t& s1) {
    // Both sums feed each other, so the order of the words matters. From 0 and 0, the words 1, 2
    // give s0 = 1 and s1 = 3; the words 3, 4 then give s0 = 1 + 3 + 3 = 7 and s1 = 3 + 4 + 7 = 14.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t x0 = 0, x1 = 0;
        if (bigEndian) {
            x0 = BigEndian32(data + i);
            x1 = BigEndian32(data + i + 4);
        } else {
            std::memcpy(&x0, data + i, 4);
            std::memcpy(&x1, data + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Where the WAL beside `file` stops being valid though more frames of the same generation
// follow (SQLite ignores everything from the first bad frame on); empty when it is sound.
std::string WalDamage(const fs::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    // A missing or unreadable journal counts as no damage, as does one shorter than its header:
    // there is nothing here to keep a copy of.
    if (!in) return {};
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (bytes.size() < kHeader) return {};
    const std::uint32_t magic = BigEndian32(bytes.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return "its header is not a WAL header";
    // The two accepted magic values differ in their lowest bit, which selects the byte order of
    // the checksum words. The header fields themselves are big-endian either way.
    const bool bigEndian = (magic & 1) != 0;
    const std::uint32_t pageSize = BigEndian32(bytes.data() + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not. The bounds also keep the frame arithmetic below in range and its divisor above zero.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return "its page size is invalid";
    std::uint32_t s0 = 0, s1 = 0;
    // The sums cover the first 24 header bytes; the stored sums fill the last 8. s0 and s1 are
    // deliberately not reset afterwards, because the first frame's checksum continues from them.
    WalChecksum(bigEndian, bytes.data(), 24, s0, s1);
    if (s0 != BigEndian32(bytes.data() + 24) || s1 != BigEndian32(bytes.data() + 28))
        return "its header fails its checksum";
    const std::size_t frameSize = kFrameHeader + pageSize;
    // Whole frames only, so a frame cut off at the end is not examined. With 4096-byte pages a
    // frame takes 4120 bytes; a journal of 8372 bytes gives (8372 - 32) / 4120 = 2 frames and 100
    // bytes left over.
    const std::size_t frames = (bytes.size() - kHeader) / frameSize;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = bytes.data() + kHeader + i * frameSize;
        // Frames of an earlier generation (other salts) are leftovers a restart may leave: not damage.
        if (std::memcmp(frame + 8, bytes.data() + 16, 8) != 0) return {};
        // A frame's sums cover the first 8 bytes of its header and then the page, skipping the
        // salts and the stored sums between them. Since they run on from the frame before, no
        // frame can be checked on its own.
        WalChecksum(bigEndian, frame, 8, s0, s1);
        WalChecksum(bigEndian, frame + kFrameHeader, pageSize, s0, s1);
        if (s0 != BigEndian32(frame + 16) || s1 != BigEndian32(frame + 20))
            return "frame " + std::to_string(i + 1) + " of " + std::to_string(frames) +
                   " fails its checksum; the changes from there on cannot be read";
    }
    return {};
}

// A damaged WAL is logged, and copied aside before SQLite opens it and drops the bad frames.
void KeepDamagedWal(const fs::path& file) {
    const fs::path wal = Sibling(file, "-wal");
    const std::string damage = WalDamage(wal);
    if (damage.empty()) return;
    const fs::path copy = Sibling(AsideName(file, "damaged"), "-wal");
    std::error_code ec;
    fs::copy_file(wal, copy, fs::copy_options::overwrite_existing, ec);
    Debug::LogError(
        "settings: the journal '" + wal.string() + "' is damaged (" + damage + "); " +
        (ec ? "it could not be copied aside: " + ec.message() : "a copy is kept at '" + copy.string() + "'") +
        "; the values stored before the damage are used");
}

} // namespace

// Owns the connection and its three prepared statements. Every failed TryOpen leaves them all null
// again, so the same object can be used for the second attempt.
struct SqliteSettingsBackend::Impl {
    fs::path file;
    SqliteSettingsOptions options;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Impl() { Close(); }

    // Safe to repeat, as each pointer is cleared once released: a failed attempt closes here and
    // the destructor comes through again. The statements go first because they belong to the
    // connection.
    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
        upsert = erase = eraseAll = nullptr;
        // The _v2 form accepts statements that are still alive and frees the connection with the
        // last of them. CheckSchema needs this: it can fail, and so close, while its local
        // Statement has yet to be finalized.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    Attempt Fail(int code, std::string_view what) {
        // Built before closing, because the message is read from the connection that
        // CloseUntouched is about to give up.
        Attempt a{IsBadFileCode(code) ? OpenFailure::BadFile : OpenFailure::Unusable,
                  std::string(what) + ": " + Message(db, code)};
        CloseUntouched();
        return a;
    }

    Attempt BadSchema(std::string reason) {
        CloseUntouched();
        return {OpenFailure::BadFile, std::move(reason)};
    }

    // Closing the last connection would checkpoint the WAL into the file and delete it; a file
    // found bad is moved aside with its WAL as they are.
    void CloseUntouched() {
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
    }

    // The schema check, read-only so a file moved aside keeps its bytes: an empty database will
    // get our table; one with a "settings" table keyed by "key" with a "value" column is ours
    // (other tables are left alone); anything else is not.
    Attempt CheckSchema() {
        int tables = 0;
        bool hasSettings = false;
        {
            // The inner scope finalizes this query before the next one is prepared, ending its
            // read of the schema.
            Statement s;
            int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1,
                                        &s.stmt, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
            while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
                ++tables;
                const auto* name = sqlite3_column_text(s.stmt, 0);
                if (name && std::string_view(reinterpret_cast<const char*>(name)) == "settings")
                    hasSettings = true;
            }
            if (rc != SQLITE_DONE) return Fail(rc, "reading the schema");
        }
        // No tables at all is accepted: that is a new or empty database, and TryOpen creates the
        // table in it later.
        if (tables > 0 && !hasSettings) return BadSchema("no settings table (another program's database?)");
        if (hasSettings) {
            Statement s;
            int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('settings')", -1, &s.stmt,
                                        nullptr);
            if (rc != SQLITE_OK) return Fail(rc, "reading the settings table");
            bool keyIsPrimary = false, hasValue = false;
            while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
                const auto* raw = sqlite3_column_text(s.stmt, 0);
                const std::string_view name = raw ? reinterpret_cast<const char*>(raw) : "";
                // The pk column is 0 for a column outside the primary key and otherwise its
                // position in that key, counted from 1.
                if (name == "key" && sqlite3_column_int(s.stmt, 1) == 1) keyIsPrimary = true;
                if (name == "value") hasValue = true;
            }
            if (rc != SQLITE_DONE) return Fail(rc, "reading the settings table");
            if (!keyIsPrimary || !hasValue) return BadSchema("the settings table has other columns");
        }
        return {};
    }

    // The order matters: everything up to the schema check only inspects, and the journal mode,
    // sync level and table are set once the file is known to be ours. A failure at any step closes
    // the connection before returning.
    Attempt TryOpen() {
        constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr); rc != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails; it holds the message
            // and still has to be closed. The contents have not been judged yet, so the file is
            // not blamed.
            Attempt a{OpenFailure::Unusable, "cannot open: " + Message(db, rc)};
            Close();
            return a;
        }
        sqlite3_extended_result_codes(db, 1);
        // Set before the first read, so that the checks below also wait for a lock held elsewhere
        // instead of failing at once.
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        // The first read of the file: garbage and damage show up here.
        std::string check;
        if (int rc = RunText(db, "PRAGMA quick_check", &check); rc != SQLITE_OK) return Fail(rc, "checking");
        // A damaged file can be reported in two ways: as an error code, handled above, or as a
        // successful query whose text is something other than "ok".
        if (check != "ok") return BadSchema("damaged: " + check);
        if (Attempt a = CheckSchema(); a.failure != OpenFailure::None) return a;
        std::string mode;
        if (int rc = RunText(db, "PRAGMA journal_mode = WAL", &mode); rc != SQLITE_OK)
            return Fail(rc, "switching to WAL");
        // SQLite answers with the mode now in force, so a refused switch may come back as a
        // different name and no error. The store can work with another journal, hence a warning
        // and not a failure.
        if (mode != "wal")
            Debug::LogWarning("settings: '" + file.string() + "' cannot use a WAL journal (got '" + mode +
                              "'); writes are still committed one by one");
        const char* sync = options.synchronous == SyncLevel::Full ? "PRAGMA synchronous = FULL"
                                                                  : "PRAGMA synchronous = NORMAL";
        if (int rc = sqlite3_exec(db, sync, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Fail(rc, "setting the sync level");
        if (int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Fail(rc, "creating the settings table");
        // Preparing looks up the table by name, so it has to follow its creation. If a later
        // statement fails, Fail releases the ones already prepared.
        for (auto [sql, stmt] :
             {std::pair{kUpsert, &upsert}, std::pair{kErase, &erase}, std::pair{kEraseAll, &eraseAll}})
            if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
                rc != SQLITE_OK)
                return Fail(rc, "preparing statements");
        return {};
    }

    // Renames the file and its journal aside so that nothing is lost; returns the new name.
    Result<fs::path> MoveAside() {
        const fs::path base = AsideName(file, "bad");
        fs::path aside = base;
        std::error_code ec;
        // Each try numbers the base name afresh, so suffixes do not pile up:
        // "settings-bad-20250101-120000-1.db", then "-2.db".
        for (int n = 1; fs::exists(aside, ec) && n < 1000; ++n)
            aside = base.parent_path() /
                    (base.stem().string() + "-" + std::to_string(n) + base.extension().string());
        // The main file goes first: if it cannot be renamed, its journals have not been touched
        // and still match it.
        fs::rename(file, aside, ec);
        if (ec) return Result<fs::path>::Failure(ec.message());
        // SQLite pairs journals with a database by name. One left behind would be taken for the
        // fresh database's, and the file set aside would lose the changes held in it.
        for (const char* journal : {"-wal", "-shm", "-journal"}) {
            const fs::path from = Sibling(file, journal);
            if (fs::exists(from, ec)) fs::rename(from, Sibling(aside, journal), ec);
        }
        return aside;
    }

    // Runs a statement that is already bound and makes it ready for the next call, whether it
    // succeeded or not. A delete that matches no row also ends in SQLITE_DONE, so erasing an
    // absent key succeeds.
    Status Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        // Reset comes before the next use because SQLite refuses to bind to a statement still in
        // progress. Clearing the bindings then drops the pointers into the caller's memory.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return {};
        return Status::Failure("settings: " + std::string(what) + " '" + std::string(key) + "' in '" +
                               file.string() + "' failed: " + Message(db, rc));
    }
};

SqliteSettingsBackend::SqliteSettingsBackend(PassKey, std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}
SqliteSettingsBackend::~SqliteSettingsBackend() = default;

namespace {

// Why `file`, when it exists, is no store file; empty when it is a regular file or missing.
std::string NotAFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file may be reported through the error code as well; it is let through because
    // Open will create it.
    if (ec && ec != std::errc::no_such_file_or_directory) return "cannot be read: " + ec.message();
    if (fs::exists(status) && !fs::is_regular_file(status)) return "is not a regular file";
    return {};
}

} // namespace

Result<std::unique_ptr<SqliteSettingsBackend>> SqliteSettingsBackend::Open(const fs::path& file,
                                                                           SqliteSettingsOptions options) {
    using R = Result<std::unique_ptr<SqliteSettingsBackend>>;
    // SQLite would wait on a pipe and cannot use a folder: only a regular file (or none) is opened.
    if (std::string why = NotAFile(file); !why.empty())
        return R::Failure("settings: '" + file.string() + "' " + why);
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->options = options;
    KeepDamagedWal(file);
    Attempt first = impl->TryOpen();
    if (first.failure == OpenFailure::Unusable)
        return R::Failure("settings: '" + file.string() + "' " + first.reason);
    if (first.failure == OpenFailure::BadFile) {
        auto aside = impl->MoveAside();
        if (!aside)
            return R::Failure("settings: '" + file.string() + "' is not a valid settings database (" +
                              first.reason + ") and cannot be moved aside: " + aside.Error());
        Debug::LogError("settings: '" + file.string() + "' is not a valid settings database (" +
                        first.reason + "); moved to '" + aside.Value().string() +
                        "', starting with empty settings");
        // Tried once more and no further: a fresh file that fails too points to the place, not to
        // the contents.
        Attempt second = impl->TryOpen();
        if (second.failure != OpenFailure::None)
            return R::Failure("settings: a fresh '" + file.string() + "' cannot be opened: " + second.reason);
    }
    return std::make_unique<SqliteSettingsBackend>(PassKey{}, std::move(impl));
}

namespace {

std::vector<SettingEntry> ReadRows(sqlite3* db, const fs::path& file) {
    std::vector<SettingEntry> out;
    Statement s;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s.stmt, nullptr);
    // Rows that cannot be read as a value are skipped (and left in the file), never the rest.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        // Set back to OK so that the loop condition holds for the next row, including after the
        // continue below. When the loop ends, rc holds the code that ended it.
        rc = SQLITE_OK;
        const auto* rawKey = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        // The length is asked for after the text, since fetching text may convert the value and
        // change its size. Passing it along keeps any zero bytes inside the key.
        std::string key(rawKey ? rawKey : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 0)));
        switch (sqlite3_column_type(s.stmt, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s.stmt, 1);
            // SQLite integers have 64 bits and settings hold an int: 3000000000 is above INT_MAX
            // (2147483647) and is skipped, not wrapped to a negative number.
            if (v < INT_MIN || v > INT_MAX) {
                Debug::LogWarning("settings: '" + key + "' holds " + std::to_string(v) +
                                  ", outside the integer range; ignored");
                continue;
            }
            out.push_back({std::move(key), static_cast<int>(v)});
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 1));
            out.push_back(
                {std::move(key),
                 std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 1)))});
            break;
        }
        default:
            Debug::LogWarning("settings: '" + key + "' holds neither an integer nor a string; ignored");
        }
    }
    // Covers a failed prepare as well as a read that broke off; rows gathered before the break are
    // still returned.
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        Debug::LogError("settings: reading '" + file.string() + "' failed: " + Message(db, rc));
    return out;
}

} // namespace

std::vector<SettingEntry> SqliteSettingsBackend::LoadAll() {
    return ReadRows(_impl->db, _impl->file);
}

Result<std::vector<SettingEntry>> SqliteSettingsBackend::ReadValues(const fs::path& file) {
    using R = Result<std::vector<SettingEntry>>;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::vector<SettingEntry>{};
    if (std::string why = NotAFile(file); !why.empty()) return R::Failure("'" + file.string() + "' " + why);
    // A store cut short as it was made (a full disk) holds nothing yet.
    if (fs::file_size(file, ec) == 0 && !ec) return std::vector<SettingEntry>{};
    // Read only; "immutable" is the last resort for a read-only folder where SQLite cannot
    // make the WAL's shared-memory file (it then reads the main file alone).
    for (const bool immutable : {false, true}) {
        // The parameter is understood only in URI form, which the matching flag switches on for
        // the second pass; the first pass uses the plain path.
        const std::string uri = immutable ? "file:" + file.string() + "?immutable=1" : file.string();
        sqlite3* db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            std::string check;
            rc = RunText(db, "PRAGMA quick_check", &check);
            if (rc == SQLITE_OK && check == "ok") {
                auto rows = ReadRows(db, file);
                sqlite3_close_v2(db);
                std::error_code sizeError;
                // Anything in the journal was not seen by an immutable read. A missing journal
                // sets the error, and file_size then returns its largest value, so the size alone
                // would give a false warning.
                if (immutable && fs::file_size(Sibling(file, "-wal"), sizeError) > 0 && !sizeError)
                    Debug::LogWarning(
                        "settings: '" + file.string() +
                        "' was read without its WAL journal; its latest changes may be missing");
                return rows;
            }
            // The file was readable and found damaged, so an immutable pass would not help. Error
            // codes, from opening or from the check, go on to the next pass.
            if (rc == SQLITE_OK) {
                sqlite3_close_v2(db);
                return R::Failure("'" + file.string() + "' is damaged: " + check);
            }
        }
        const std::string why = Message(db, rc);
        sqlite3_close_v2(db);
        if (immutable) return R::Failure("'" + file.string() + "': " + why);
    }
    return R::Failure("'" + file.string() + "' cannot be read");
}

Status SqliteSettingsBackend::Write(std::string_view key, const SettingValue& value) {
    sqlite3_stmt* stmt = _impl->upsert;
    BindKey(stmt, key);
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int64(stmt, 2, *i);
    else {
        const std::string& s = std::get<std::string>(value);
        // Bound without a copy: the caller's string outlives the Step below, which clears the
        // binding.
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return _impl->Step(stmt, "writing", key);
}

Status SqliteSettingsBackend::Erase(std::string_view key) {
    BindKey(_impl->erase, key);
    return _impl->Step(_impl->erase, "deleting", key);
}

Status SqliteSettingsBackend::EraseAll() {
    // The "*" is just the label for the error message; this statement has no parameters.
    return _impl->Step(_impl->eraseAll, "deleting", "*");
}

std::string SqliteSettingsBackend::Describe() const {
    return _impl->file.string();
}
const fs::path& SqliteSettingsBackend::File() const {
    return _impl->file;
}
SyncLevel SqliteSettingsBackend::Synchronous() const {
    return _impl->options.synchronous;
}

} // namespace engine
