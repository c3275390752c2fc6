// LayerMask: the 32 layer names of the current scene and bit masks built from them.
// Layer 0 is "Default" and layer 5 is "UI"; a scene names the others it uses (PhysicsLayers)
// and a scene load forgets them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr std::uint32_t All = 0xFFFFFFFFu;
    static constexpr int DefaultLayer = 0;
    static constexpr int UILayer = 5;

    /// The layer named `name`, or -1.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    /// The name of `layer` ("" when unnamed or out of range).
    [[nodiscard]] static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    /// Only the engine's own names again.
    static void ResetNames();
    /// A mask with the bit of every named layer set (unknown names are ignored).
    [[nodiscard]] static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    [[nodiscard]] static constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }
};

} // namespace engine
