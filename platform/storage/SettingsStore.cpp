/*
 * Keeps the settings in memory and passes each change on to a backend. Reads are answered from
 * _values alone; a change goes into _values first, then to the backend, and its outcome to Report.
 * What the backend refuses is remembered as key names in _unsaved or as the _unsavedEraseAll flag,
 * and RetryUnsaved writes it after the next success or on Flush. OpenFileBackend falls back to a
 * read-only or memory backend, so the game can run when nothing can be saved. The _failing flag
 * keeps a lasting failure from being logged at every change.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/MemorySettingsBackend.h"
#ifdef __EMSCRIPTEN__
#include "platform/storage/WebStorageSettingsBackend.h"
#endif

namespace engine {

namespace {

// The values a store could read but may not write: every change is refused with the reason,
// so the store keeps it in memory and counts it unsaved.
class ReadOnlyBackend final : public SettingsBackend {
public:
    ReadOnlyBackend(std::vector<SettingEntry> entries, std::string where, std::string reason)
        : _entries(std::move(entries))
        , _where(std::move(where))
        , _reason(std::move(reason)) {}
    // Gives its entries away, so they can be loaded once; Load does that when the store opens.
    std::vector<SettingEntry> LoadAll() override { return std::move(_entries); }
    Status Write(std::string_view, const SettingValue&) override { return Refused(); }
    Status Erase(std::string_view) override { return Refused(); }
    Status EraseAll() override { return Refused(); }
    std::string Describe() const override { return _where + " (read only)"; }

private:
    Status Refused() const { return Status::Failure("settings: changes are not saved (" + _reason + ")"); }
    std::vector<SettingEntry> _entries;
    std::string _where;
    std::string _reason;
};

} // namespace

SettingsStore::SettingsStore(Runtime& runtime)
    : SettingsStore(runtime, std::make_unique<MemorySettingsBackend>()) {}

SettingsStore::SettingsStore(Runtime& runtime, const std::filesystem::path& folder,
                             SqliteSettingsOptions options)
    : _runtime(runtime)
    , _folder(folder)
    , _options(options) {
    // The backend has to exist before Load, and the store registers itself last, so whoever finds
    // it through the runtime sees the loaded values.
    _backend = OpenFileBackend();
    Load();
    _runtime.SetService<SettingsStore>(this);
}

std::unique_ptr<SettingsBackend> SettingsStore::OpenFileBackend() {
    _persistent = false;
    // The memory backend used on failure is not the read-only one: it accepts changes, so they do
    // not pile up as unsaved, and _persistent stays false to tell the difference.
    if (Status made = DataFiles::EnsureFolder(_folder); !made) {
        Debug::LogError("settings: " + made.Error() +
                        "; progress is kept in memory only and will not be saved");
        return std::make_unique<MemorySettingsBackend>();
    }
    const std::filesystem::path file = _folder / FileName;
#ifdef __EMSCRIPTEN__
    // A page's files vanish on reload; the browser's own storage keeps the values instead.
    auto web = WebStorageSettingsBackend::Open(file.string());
    if (!web) {
        Debug::LogError(web.Error() + "; progress is kept in memory only and will not be saved");
        return std::make_unique<MemorySettingsBackend>();
    }
    // Another tab saves: its values are played from and never written over, as a busy folder's.
    if (!WebStorageSettingsBackend::PageSaves()) {
        const std::string reason = "the game is open in another tab, which saves the progress";
        Debug::LogWarning("settings: " + reason +
                          "; playing from the progress stored in the browser, "
                          "but changes will not be saved until that tab closes");
        _failing = true; // said once, above
        return std::make_unique<ReadOnlyBackend>(web.Value()->LoadAll(), web.Value()->Describe(), reason);
    }
    _persistent = true;
    return std::move(web).Value();
#else
    // The lock comes before the file is opened for writing. It is kept as a member because
    // TryReopen asks it again later.
    _lock = std::make_unique<FolderLock>(_folder);
    std::string reason;
    if (_lock->Held()) {
        auto opened = SqliteSettingsBackend::Open(file, _options);
        if (opened) {
            _persistent = true;
            return std::move(opened).Value();
        }
        reason = opened.Error();
    } else {
        reason = "settings: " + _lock->Reason();
    }
    // What can be read is played from, never written: a read-only folder or a full disk may get
    // better (Flush opens the file again), but another process's newer values must not be
    // overwritten with ours, so a busy folder stays read only.
    const bool busy = _lock->GetState() == FolderLock::State::Busy;
    _reopen = !busy;
    _failing = true; // said once, below
    auto saved = SqliteSettingsBackend::ReadValues(file);
    if (!saved) {
        Debug::LogError(reason + "; the saved progress cannot be read either (" + saved.Error() +
                        "); progress is kept in memory only and will not be saved");
        // Even with nothing to load this is a read-only backend, not a memory one: changes are
        // refused and so counted as unsaved, which lets Flush write them if the file can be opened
        // later.
        return std::make_unique<ReadOnlyBackend>(std::vector<SettingEntry>{}, file.string(), reason);
    }
    const std::string line = reason + "; playing from the progress saved in '" + file.string() +
                             "', but changes will not be saved" + (busy ? "" : " while this lasts");
    if (busy)
        Debug::LogWarning(line);
    else
        Debug::LogError(line);
    return std::make_unique<ReadOnlyBackend>(std::move(saved).Value(), file.string(), reason);
#endif
}

bool SettingsStore::TryReopen() {
#ifdef __EMSCRIPTEN__
    return false; // the browser's storage is never reopened: it is there or it is not
#else
    // Goes on only if the store fell back for a reason that may pass and the lock can be had now.
    // The check of _lock guards the call after it.
    if (!_reopen || !_lock || !_lock->TryAgain()) return false;
    auto opened = SqliteSettingsBackend::Open(_folder / FileName, _options);
    if (!opened) return false;
    // The values are not loaded again, so changes made while the store was read only stay in
    // memory; Flush then writes the unsaved ones to this new backend.
    _backend = std::move(opened).Value();
    _persistent = true;
    _reopen = false;
    return true;
#endif
}

SettingsStore::SettingsStore(Runtime& runtime, std::unique_ptr<SettingsBackend> backend)
    : _runtime(runtime)
    , _backend(std::move(backend)) {
    // Any backend other than the memory one counts as persistent. The backend must not be null, as
    // Load uses it at once.
    _persistent = dynamic_cast<MemorySettingsBackend*>(_backend.get()) == nullptr;
    Load();
    _runtime.SetService<SettingsStore>(this);
}

SettingsStore::~SettingsStore() {
    // Leaves the runtime alone if another store has registered since, so that one stays reachable.
    if (_runtime.GetService<SettingsStore>() == this) _runtime.SetService<SettingsStore>(nullptr);
    if (!_unsaved.empty() || _unsavedEraseAll)
        Debug::LogError("settings: " + std::to_string(UnsavedCount()) + " change(s) could not be saved to '" +
                        _backend->Describe() + "'");
}

void SettingsStore::Load() {
    // If a key comes twice, the later entry wins.
    for (auto& entry : _backend->LoadAll())
        _values.insert_or_assign(std::move(entry.key), std::move(entry.value));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Gives null when the key holds a string, so a value of the other type reads as the default
    // and is not converted.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it != _values.end())
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    // Assigning to an existing entry may also change its type: a key that held a string holds an
    // integer afterwards.
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(std::string(key), value);
    else
        it->second = value;
    Store(key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    Store(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
    // Called even if the key was not in memory: Store finds no value and asks the backend to erase
    // it, which succeeds for an absent key.
    Store(key);
}

void SettingsStore::DeleteAll() {
    _values.clear();
    // Changes still waiting no longer matter once everything goes. If the erase fails, the flag
    // below stands for all of them.
    _unsaved.clear();
    const Status status = _backend->EraseAll();
    _unsavedEraseAll = !status.Ok();
    Report(status);
}

// Writes the current state of `key` (its value, or its absence).
void SettingsStore::Store(std::string_view key) {
    // Looks the state up instead of being handed it, so _unsaved needs only key names: a key set
    // to 1, 2 and 3 while writes fail is later written once, as 3.
    auto it = _values.find(key);
    const Status status = it == _values.end() ? _backend->Erase(key) : _backend->Write(key, it->second);
    if (status.Ok()) {
        if (auto u = _unsaved.find(key); u != _unsaved.end()) _unsaved.erase(u);
    } else {
        _unsaved.emplace(key);
    }
    Report(status);
}

void SettingsStore::Report(const Status& status) {
    if (!status.Ok()) {
        // Only the first failure of a series is logged; the flag stays set until a write succeeds.
        if (!_failing)
            Debug::LogError(status.Error() +
                            "; the value is kept in memory and written again with the next change");
        _failing = true;
        return;
    }
    if (_failing) {
        // Cleared before the retry because RetryUnsaved sets it again when a write fails.
        // RetryUnsaved calls the backend directly and not through Store, so Report is not entered
        // again.
        _failing = false;
        RetryUnsaved();
        if (!_failing)
            Debug::Log("settings: writes to '" + _backend->Describe() +
                       "' work again; unsaved changes stored");
    }
}

bool SettingsStore::Flush() {
    // While the file cannot be opened again there is no point in writing; the result then only
    // tells whether changes are waiting.
    if (_reopen && !TryReopen()) return UnsavedCount() == 0;
    if (UnsavedCount() == 0) return true;
    RetryUnsaved();
    _failing = UnsavedCount() > 0;
    if (!_failing)
        Debug::Log("settings: writes to '" + _backend->Describe() + "' work again; unsaved changes stored");
    return !_failing;
}

void SettingsStore::RetryUnsaved() {
    // The erase goes first, or it would wipe the keys written below. If DeleteAll fails and
    // SetInt("a", 1) then succeeds, Report leads here: the erase removes "a" from the file too, so
    // it is marked unsaved and written again.
    if (_unsavedEraseAll) {
        if (!_backend->EraseAll().Ok()) {
            _failing = true;
            return;
        }
        _unsavedEraseAll = false;
        // Keys set since the failed DeleteAll went to the file and were just erased again.
        for (const auto& [key, value] : _values)
            _unsaved.insert(key);
    }
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        auto value = _values.find(*it);
        const Status status =
            value == _values.end() ? _backend->Erase(*it) : _backend->Write(*it, value->second);
        // Stops at the first failure; this key and those not yet reached stay in _unsaved for the
        // next try.
        if (!status.Ok()) {
            _failing = true;
            return;
        }
        it = _unsaved.erase(it);
    }
}

} // namespace engine
