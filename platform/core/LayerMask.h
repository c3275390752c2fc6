// LayerMask: the 32 layer names of the project and bit masks built from them.
// Layer 0 is "Default" and layer 5 is "UI"; content names the others it uses.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr std::uint32_t All = 0xFFFFFFFFu;

    /// The layer named `name`, or -1.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    /// The name of `layer` ("" when unnamed or out of range).
    [[nodiscard]] static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    /// A mask with the bit of every named layer set (unknown names are ignored).
    [[nodiscard]] static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    [[nodiscard]] static constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }
};

} // namespace engine
