/*
 * Turns shape layouts into line-based text and back, and hashes what a layout was made from so
 * that a stale one can be told apart. The writer emits a header with a cube count and then that
 * many coordinate lines; the reader carries the number of cubes still due from line to line to
 * know which kind comes next. Reading stops at the first malformed line.
 */
#include "content/generated/BakedShapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/common/Limits.h"
#include "platform/core/FloatText.h"

namespace content::generated {
namespace {

// Takes the four bytes lowest first by shifting, so the hash does not depend on the machine's byte
// order.
void Mix(std::uint64_t& hash, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        hash ^= (word >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull; // FNV-1a
    }
}

// Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash differently.
void MixFloat(std::uint64_t& hash, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(hash, bits);
}

// Cuts the next token off the front of `line` and leaves the rest there, so repeated calls read
// the fields in order. An empty result means only blanks were left, which callers use to refuse
// extra fields.
std::string_view NextToken(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    return token;
}

// from_chars stops at the first character it cannot use, so "12x" would pass as 12; requiring ptr
// to reach the token's end refuses it.
template <class T>
bool ParseWhole(std::string_view token, T& value, int base = 10) {
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value, base);
    return ec == std::errc() && ptr == token.data() + token.size() && !token.empty();
}

bool ParseCoordinate(std::string_view token, float& value) {
    const auto [ptr, ec] = engine::ParseFloat(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && ptr == token.data() + token.size() && !token.empty() && std::isfinite(value);
}

} // namespace

std::uint64_t ShapeFingerprint(const engine::Mesh& mesh, float edge, float scale) {
    std::uint64_t hash = 14695981039346656037ull;
    // Of the mesh, only the vertex count and the positions in their stored order count; a change
    // to its other data leaves the fingerprint as it was.
    Mix(hash, static_cast<std::uint32_t>(mesh.vertices.size()));
    for (const engine::Vector3& v : mesh.vertices) {
        MixFloat(hash, v.x);
        MixFloat(hash, v.y);
        MixFloat(hash, v.z);
    }
    MixFloat(hash, edge);
    MixFloat(hash, scale);
    return hash;
}

std::string WriteBakedShapes(const std::vector<BakedShape>& shapes) {
    std::string out = "# Obstacle shape layouts, made by CubeGenerator from the meshes of\n"
                      "# content/generated/ObstacleShapes.cpp. The content tests say when they are stale.\n";
    for (const BakedShape& shape : shapes) {
        // Sixteen hex digits hold any 64-bit value, and the seventeenth byte stays zero to end the
        // string.
        char fingerprint[17] = {};
        std::to_chars(fingerprint, fingerprint + 16, shape.fingerprint, 16);
        std::string hex(fingerprint);
        // to_chars writes no leading zeros: 0xab comes out as "ab" and gets fourteen zeros in
        // front.
        hex.insert(0, 16 - hex.size(), '0');
        // The name must hold no blanks, because the reader splits the header on them.
        out += "shape " + shape.name + " " + hex + " " + std::to_string(shape.cubes.size()) + "\n";
        for (const engine::Vector3& c : shape.cubes) {
            out += engine::ShortestFloat(c.x).Str() + " " + engine::ShortestFloat(c.y).Str() + " " +
                   engine::ShortestFloat(c.z).Str() + "\n";
        }
    }
    return out;
}

engine::Result<std::vector<BakedShape>> ReadBakedShapes(std::string_view text) {
    using Failure = engine::Result<std::vector<BakedShape>>;
    std::vector<BakedShape> shapes;
    std::size_t expected = 0; // cubes still to read for shapes.back()
    std::size_t total = 0;    // cubes of every shape so far: a corrupt count cannot grow without bound
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Drops the newline as well; the min covers a last line that has none, where end + 1 would
        // run past the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number) + ": ";
        std::string_view rest = line;
        const std::string_view first = NextToken(rest);
        // Blank and comment lines may stand anywhere, even between a shape's cubes; they still
        // count in the line numbers of errors.
        if (first.empty() || first.front() == '#') continue;
        // While cubes are due, a header that comes too early fails here, since "shape" is no
        // coordinate.
        if (expected > 0) {
            engine::Vector3 c;
            if (!ParseCoordinate(first, c.x) || !ParseCoordinate(NextToken(rest), c.y) ||
                !ParseCoordinate(NextToken(rest), c.z) || !NextToken(rest).empty())
                return Failure::Failure(where + "expected a cube's x y z");
            shapes.back().cubes.push_back(c);
            --expected;
            continue;
        }
        BakedShape shape;
        shape.name = std::string(NextToken(rest));
        // || runs left to right, so each NextToken call takes the next field: fingerprint, count,
        // then nothing.
        if (first != "shape" || shape.name.empty() || !ParseWhole(NextToken(rest), shape.fingerprint, 16) ||
            !ParseWhole(NextToken(rest), expected) || !NextToken(rest).empty())
            return Failure::Failure(where + "expected \"shape <name> <fingerprint> <cube count>\"");
        total += expected;
        if (expected == 0 || total > static_cast<std::size_t>(limits::ShapeCubes))
            return Failure::Failure(where + "a shape of " + std::to_string(expected) + " cubes (at most " +
                                    std::to_string(limits::ShapeCubes) + " in all)");
        shape.cubes.reserve(expected);
        shapes.push_back(std::move(shape));
    }
    // A count left over means a header was stored, so shapes.back() exists. Text without any shape
    // gives an empty list, not an error.
    if (expected > 0)
        return Failure::Failure("the file ends " + std::to_string(expected) + " cubes short of shape " +
                                shapes.back().name);
    return shapes;
}

} // namespace content::generated
