/*
 * Keeps one process-wide table of 32 layer names, filled with the engine's names on first use,
 * which lookups scan and masks are built from.
 */
#include "platform/core/LayerMask.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32> EngineNames() {
    std::array<std::string, 32> n;
    n[LayerMask::DefaultLayer] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[LayerMask::UILayer] = "UI";
    return n;
}
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = EngineNames();
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold "", so without this an empty name would match the first of them, layer 3
    // by default.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer > 31) return empty;
    // The reference points into the table, so a later SetLayerName or ResetNames changes the text
    // it shows.
    return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() {
    Names() = EngineNames();
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        const int layer = NameToLayer(n);
        // Skips -1, which is no valid shift count; {"Default", "UI"} gives 1 | 32 = 33.
        if (layer >= 0) mask |= Bit(layer);
    }
    return mask;
}

} // namespace engine
