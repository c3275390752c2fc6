// GameApp: the game executable's whole run: services, content, the scene, the frame loop
// (windowed, or headless at a fixed 1/60 s), scripted input, the autoplay bot, screenshots,
// the per-run record and the final report.
#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace stackrun {

/// Runs the game with `options`; prints what happened to `out` and one-line errors to `err`.
/// Returns the process exit status (2 for a bad command line or a missing file).
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

/// Whether a display is there to open a window on.
[[nodiscard]] bool HasDisplay();

} // namespace stackrun
