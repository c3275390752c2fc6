// libFuzzer target: input scripts. Any text is parsed or refused with its line; parsed commands
// come sorted by frame, with frames from 0 and finite positions and distances.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = stackrun::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.error.empty()) {
        if (parsed.error.rfind("line ", 0) != 0 || !parsed.commands.empty()) std::abort();
        return 0;
    }
    int last = 0;
    for (const auto& c : parsed.commands) {
        if (c.frame < last) std::abort();
        last = c.frame;
        if (!std::isfinite(c.delta.x) || !std::isfinite(c.delta.y)) std::abort();
        if (c.position && (!std::isfinite(c.position->x) || !std::isfinite(c.position->y))) std::abort();
    }
    return 0;
}
