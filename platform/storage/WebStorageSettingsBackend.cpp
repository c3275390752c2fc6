/*
 * Stores settings as items of the browser's localStorage, each named by a prefix for its place
 * followed by the key. Open first proves that storage accepts a write. Values are written as text
 * with a type tag and decoded on load, where items that do not parse are passed over. The
 * JavaScript helpers catch browser exceptions; those that write or remove hand the reason back as
 * a malloc'd string, which ToStatus copies into a Status and frees.
 */
#include "platform/storage/WebStorageSettingsBackend.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>

#include "platform/core/Debug.h"

namespace engine {
namespace {

// Each call returns null on success, else the browser's reason in memory from malloc.
// clang-format off
EM_JS(char*, stackrun_storage_probe, (), {
    try {
        const probe = "stackrun.probe";
        // A real write is tried because storage that exists can still refuse one, for example when
        // it is blocked or full; reading would not reveal that.
        window.localStorage.setItem(probe, probe);
        window.localStorage.removeItem(probe);
        return 0;
    } catch (e) {
        const text = String(e && e.message ? e.message : e);
        // lengthBytesUTF8 leaves out the terminator, which stringToUTF8 does write, hence the
        // extra byte.
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }
});

EM_JS(char*, stackrun_storage_set, (const char* item, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(value));
        return 0;
    } catch (e) {
        // The exception's name tells a full storage (QuotaExceededError) from other refusals,
        // whatever the wording of the browser's message.
        const text = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }
});

// Removes `item`, or every item starting with `prefix` when `item` is null.
EM_JS(char*, stackrun_storage_remove, (const char* item, const char* prefix), {
    try {
        const storage = window.localStorage;
        // A null pointer arrives in JavaScript as 0, which is false, and so selects removal by
        // prefix.
        if (item) {
            storage.removeItem(UTF8ToString(item));
        } else {
            const start = UTF8ToString(prefix);
            // Names are collected before anything is removed, because a removal shifts the
            // indexes: with two items, removing index 0 moves the second to 0, and a loop going on
            // to 1 would miss it.
            const names = [];
            for (let i = 0; i < storage.length; ++i) {
                const name = storage.key(i);
                if (name !== null && name.startsWith(start)) names.push(name);
            }
            for (const name of names) storage.removeItem(name);
        }
        return 0;
    } catch (e) {
        const text = String(e && e.name ? e.name + ": " + e.message : e);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }
});

// Every item starting with `prefix`, as a JSON object of names (without the prefix) to values.
EM_JS(char*, stackrun_storage_load, (const char* prefix), {
    const found = {};
    try {
        const storage = window.localStorage;
        const start = UTF8ToString(prefix);
        for (let i = 0; i < storage.length; ++i) {
            const name = storage.key(i);
            // The prefix is cut off here, so with "game/" the item "game/coins" is returned as
            // "coins", the key that Write was given.
            if (name !== null && name.startsWith(start)) found[name.substring(start.length)] = storage.getItem(name);
        }
    } catch (e) {
    }
    const text = JSON.stringify(found);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// The page takes a lock before the game starts (web/index.html): "busy" while another tab of
// the game holds it. A page without the lock's code saves.
EM_JS(int, stackrun_storage_page_saves, (), {
    return Module.stackrunSaver === "busy" ? 0 : 1;
});
// clang-format on

// Takes ownership of a reason from the calls above.
Status ToStatus(char* reason, const std::string& what) {
    if (!reason) return {};
    // The text is copied before the buffer is freed; the buffer must not be used after this call.
    std::string text = what + ": " + reason;
    std::free(reason);
    return Status::Failure(std::move(text));
}

// The tag keeps the types apart in a storage that holds only strings: the integer 7 becomes "i:7"
// and the string "7" becomes "s:7".
std::string Encode(const SettingValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    return "s:" + std::get<std::string>(value);
}

bool Decode(const std::string& text, SettingValue& out) {
    if (text.size() < 2 || text[1] != ':') return false;
    if (text[0] == 's') {
        // Everything after the tag is the value, so an empty string ("s:") and strings with colons
        // come back whole.
        out = text.substr(2);
        return true;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 2, end, value);
    // The number must fill the rest of the text and fit an int: "i:12x" stops before the end, "i:"
    // has no digits and "i:3000000000" is out of range, so all three are rejected.
    if (text[0] != 'i' || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

} // namespace

Result<std::unique_ptr<WebStorageSettingsBackend>> WebStorageSettingsBackend::Open(std::string place) {
    if (Status usable = ToStatus(stackrun_storage_probe(), "browser storage for " + place); !usable)
        return Result<std::unique_ptr<WebStorageSettingsBackend>>::Failure(usable.Error());
    // The slash ends the place name, so the prefix for "game" does not match items stored for
    // "game2".
    return std::make_unique<WebStorageSettingsBackend>(std::move(place) + "/");
}

bool WebStorageSettingsBackend::PageSaves() {
    return stackrun_storage_page_saves() != 0;
}

std::vector<SettingEntry> WebStorageSettingsBackend::LoadAll() {
    char* text = stackrun_storage_load(_prefix.c_str());
    // With exceptions turned off, text that does not parse gives a discarded value, which the
    // is_object test below catches. The result holds its own copies, so the buffer can be freed
    // right away.
    const nlohmann::json items = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    std::vector<SettingEntry> out;
    if (!items.is_object()) {
        Debug::LogError("browser storage " + _prefix +
                        ": the stored items could not be read; starting without them");
        return out;
    }
    for (const auto& [key, value] : items.items()) {
        SettingValue decoded;
        // An item without a valid tag is skipped and stays in storage; it does not stop the others
        // from loading.
        if (value.is_string() && Decode(value.get<std::string>(), decoded))
            out.push_back({key, std::move(decoded)});
    }
    return out;
}

Status WebStorageSettingsBackend::Write(std::string_view key, const SettingValue& value) {
    const std::string item = _prefix + std::string(key);
    // The encoded temporary lives until the end of the full expression, long enough for the
    // JavaScript call to read its pointer.
    return ToStatus(stackrun_storage_set(item.c_str(), Encode(value).c_str()), "cannot store '" + item + "'");
}

Status WebStorageSettingsBackend::Erase(std::string_view key) {
    const std::string item = _prefix + std::string(key);
    return ToStatus(stackrun_storage_remove(item.c_str(), nullptr), "cannot remove '" + item + "'");
}

Status WebStorageSettingsBackend::EraseAll() {
    // The null item selects removal by prefix, which leaves items under other prefixes of the same
    // origin alone.
    return ToStatus(stackrun_storage_remove(nullptr, _prefix.c_str()), "cannot clear '" + _prefix + "'");
}

} // namespace engine
