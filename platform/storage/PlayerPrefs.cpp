/*
 * Forwards static calls to the settings store of the current runtime. The store is looked up anew
 * on each call and no pointer is kept, so calls made before a runtime exists, or after it is gone,
 * take the path without a store. Reads use Store and fall back quietly, while changes use
 * StoreForWrite, which logs the loss.
 */
#include "platform/storage/PlayerPrefs.h"

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/storage/SettingsStore.h"

namespace engine {

SettingsStore* PlayerPrefs::Store() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<SettingsStore>() : nullptr;
}

SettingsStore* PlayerPrefs::StoreForWrite(std::string_view key) {
    SettingsStore* store = Store();
    if (!store)
        Debug::LogError("settings: no settings store; the change to '" + std::string(key) + "' is lost");
    return store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const SettingsStore* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (SettingsStore* store = StoreForWrite(key)) store->SetInt(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const SettingsStore* store = Store();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (SettingsStore* store = StoreForWrite(key)) store->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    const SettingsStore* store = Store();
    return store && store->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (SettingsStore* store = StoreForWrite(key)) store->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    // The "*" only fills the key's place in the log message; it is not matched against keys.
    if (SettingsStore* store = StoreForWrite("*")) store->DeleteAll();
}

} // namespace engine
