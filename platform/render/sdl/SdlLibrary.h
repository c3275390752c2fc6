// SdlLibrary: SDL is not linked but opened (dlopen) the first time the engine calls one of its
// functions, from whichever thread: about fifty libraries and a few milliseconds of every start
// that a headless run never needs. The functions the engine calls are defined here as calls into
// the opened library; when it cannot be opened they fail as SDL reports a failure (SDL_GetError
// says why), so a window or a sound device that cannot be had is the usual logged fallback.
#pragma once

#include <string>

namespace engine::SdlLibrary {

/// Opens SDL now if it is not open yet (thread-safe; once a process). False when it cannot be.
bool Load();
/// Whether SDL has been opened, without opening it.
[[nodiscard]] bool Loaded();
/// Why SDL could not be opened (trying to open it first); empty when it was.
[[nodiscard]] const std::string& LoadError();

} // namespace engine::SdlLibrary
