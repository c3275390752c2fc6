// libFuzzer target: the command line. The input is split at newlines into arguments; any
// arguments parse or give one line of error, and a parsed line keeps its own promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == '\n')
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const auto parsed = stackrun::ParseOptions(args);
    if (!parsed.error.empty()) {
        if (parsed.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const auto& o = parsed.options;
    if (o.frames && *o.frames < 0) std::abort();
    for (const auto& shot : o.screenshots) {
        if (shot.file.empty() || shot.frame < 0) std::abort();
        if (o.frames && shot.frame >= *o.frames) std::abort();
    }
    if (o.reportFile.rfind("--", 0) == 0 || o.dataDir.rfind("--", 0) == 0) std::abort();
    return 0;
}
