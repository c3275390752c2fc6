// libFuzzer target: the baked obstacle shapes' file (assets/obstacles/shapes.txt). Any text is
// read or refused with the line and the fault; what is read keeps within the cube limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/generated/BakedShapes.h"
#include "game/common/Limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto shapes =
        content::generated::ReadBakedShapes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!shapes) {
        if (shapes.Error().empty()) std::abort();
        return 0;
    }
    std::size_t cubes = 0;
    for (const auto& shape : shapes.Value())
        cubes += shape.cubes.size();
    if (cubes > static_cast<std::size_t>(limits::ShapeCubes)) std::abort();
    return 0;
}
