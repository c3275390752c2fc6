// GlDriverModules: keeps the GL driver's modules loaded until the process ends. Mesa keeps
// heap blocks for the life of the process that only its own globals point to; when the driver
// is unloaded as the last context goes, LeakSanitizer no longer sees those pointers and ends
// a sanitizer build with a leak report (exit status 134, output lost). Pinned modules stay
// reachable, so no suppression is needed and leaks anywhere else are still reported.
#pragma once

namespace engine {

/// Pins every GL driver module loaded now; call while a GL context exists. Harmless to repeat.
void KeepGlDriverLoaded();

} // namespace engine
