/*
 * Serves settings from a map held by shared pointer, so a change made here is seen at once by
 * other holders of the same map. Every operation reports success.
 */
#include "platform/storage/MemorySettingsBackend.h"

namespace engine {

std::vector<SettingEntry> MemorySettingsBackend::LoadAll() {
    std::vector<SettingEntry> out;
    out.reserve(_data->size());
    for (const auto& [key, value] : *_data)
        out.push_back({key, value});
    return out;
}

Status MemorySettingsBackend::Write(std::string_view key, const SettingValue& value) {
    auto it = _data->find(key);
    if (it == _data->end())
        _data->emplace(std::string(key), value);
    else
        it->second = value;
    return {};
}

Status MemorySettingsBackend::Erase(std::string_view key) {
    // Erasing an absent key also counts as success.
    if (auto it = _data->find(key); it != _data->end()) _data->erase(it);
    return {};
}

Status MemorySettingsBackend::EraseAll() {
    _data->clear();
    return {};
}

} // namespace engine
