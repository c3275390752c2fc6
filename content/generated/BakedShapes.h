// BakedShapes: the text file of obstacle shape layouts made ahead of time, so a start needs no
// physics queries to lay the shapes out. Each shape carries a fingerprint of what it was made
// from (its mesh, the cube edge, the scale); a layout whose fingerprint no longer matches is
// stale and is made again at run time.
//
//   # comment
//   shape <name> <fingerprint, 16 hex digits> <cube count>
//   <x> <y> <z>        one line per cube, offsets from the shape's root, in placing order
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/core/Vector3.h"
#include "platform/storage/Result.h"

namespace content::generated {

struct BakedShape {
    std::string name;
    std::uint64_t fingerprint = 0;
    std::vector<engine::Vector3> cubes;
};

/// Fingerprint of a layout made from `mesh` with cubes of `edge` at `scale` world units per
/// mesh unit (the exact bits of every number, so any change shows).
[[nodiscard]] std::uint64_t ShapeFingerprint(const engine::Mesh& mesh, float edge, float scale);

/// The file's text for `shapes` (numbers written to read back exactly).
[[nodiscard]] std::string WriteBakedShapes(const std::vector<BakedShape>& shapes);

/// The shapes of a file's text; an error names the line and what is wrong with it.
[[nodiscard]] engine::Result<std::vector<BakedShape>> ReadBakedShapes(std::string_view text);

} // namespace content::generated
