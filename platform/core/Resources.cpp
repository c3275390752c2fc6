/*
 * Keeps assets in one vector searched linearly by path, with Register holding paths unique and in
 * first-registration order.
 */
#include "platform/core/Resources.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace engine {

std::vector<Resources::Entry>& Resources::Entries() {
    // Built on first use, so registering works even from another file's static initializer.
    static std::vector<Entry> entries;
    return entries;
}

void Resources::Register(std::string path, std::shared_ptr<const Asset> asset) {
    for (auto& e : Entries()) {
        if (e.path == path) {
            // Replacing keeps the entry's original position; callers still holding the old
            // shared_ptr keep the old asset alive.
            e.asset = std::move(asset);
            return;
        }
    }
    Entries().push_back({std::move(path), std::move(asset)});
}

std::shared_ptr<const Asset> Resources::Find(std::string_view path, bool logMissing) {
    for (const auto& e : Entries())
        if (e.path == path) return e.asset;
    if (logMissing) Debug::LogError("resource \"" + std::string(path) + "\" is not in the build");
    return nullptr;
}

void Resources::Remove(std::string_view path) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.path == path; });
}

void Resources::Clear() {
    Entries().clear();
}

} // namespace engine
