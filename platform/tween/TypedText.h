// TypedText: the text shown by a typing tween at a given progress.
//
// Progress p (0..1) shows the first round(p * n) visible characters of the target text (n =
// its visible length), followed by what remains of the start text beyond that many visible
// characters. Characters are UTF-8 code points. With rich text on, the tags <b>, <i>,
// <color=...> and <size=...> (and their closing tags) are copied whole and do not count as
// characters; tags still open at the cut are closed after the typed part and reopened before
// the start text's remainder, so the output is always well formed.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Number of visible characters of `text`.
[[nodiscard]] std::size_t VisibleLength(std::string_view text, bool richText);

/// Writes the text at `progress` into `out` (replacing its content; its capacity is reused).
void TypeText(std::string& out, std::string_view from, std::string_view to, float progress, bool richText);

} // namespace engine
