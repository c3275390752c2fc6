// stackrun_leveltool: turns level text sources (see content/runner/LevelSource.h) into the
// PNG images the runner plays, each written beside its source with the same name.
//
//   stackrun_leveltool [--check] FILE.txt... | DIR...
//
// A folder stands for every .txt file in it. With --check nothing is written: the tool
// reports every image that is missing or differs from its source and exits with 1.
// Exit status: 0 on success, 1 when a source is bad or an image is out of date, 2 on a
// wrong command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/runner/LevelSource.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/PngEncoder.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool SamePixels(const engine::Texture& a, const engine::Texture& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.GetPixels32() == b.GetPixels32();
}

// Converts (or checks) one source; prints what it did and returns false on any problem.
bool Process(const fs::path& source, bool check) {
    std::string text;
    if (!ReadText(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
        return false;
    }
    auto image = content::runner::ParseLevelSource(text, source.filename().string());
    if (!image) {
        std::fprintf(stderr, "%s\n", image.Error().c_str());
        return false;
    }
    fs::path target = source;
    target.replace_extension(".png");
    if (check) {
        auto current = engine::PngDecoder::DecodeFile(target);
        if (!current || !SamePixels(*current.Value(), *image.Value())) {
            std::fprintf(stderr, "%s: out of date with %s\n", target.string().c_str(),
                         source.filename().string().c_str());
            return false;
        }
        return true;
    }
    if (auto written = engine::PngEncoder::WriteFile(*image.Value(), target); !written) {
        std::fprintf(stderr, "%s\n", written.Error().c_str());
        return false;
    }
    std::printf("%s: %d x %d\n", target.string().c_str(), image.Value()->Width(), image.Value()->Height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: stackrun_leveltool [--check] FILE.txt... | DIR...\n");
            return 0;
        } else if (fs::is_directory(arg)) {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file() && entry.path().extension() == ".txt")
                    found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            sources.insert(sources.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(arg)) {
            sources.emplace_back(arg);
        } else {
            std::fprintf(stderr, "stackrun_leveltool: no such file or folder: %s\n", arg.c_str());
            return 2;
        }
    }
    if (sources.empty()) {
        std::fprintf(stderr, "usage: stackrun_leveltool [--check] FILE.txt... | DIR...\n");
        return 2;
    }
    bool ok = true;
    for (const fs::path& source : sources)
        ok = Process(source, check) && ok;
    return ok ? 0 : 1;
}
