// GlDriverModules: keeps the GL driver's modules loaded until the process ends. Mesa keeps
// heap blocks for the life of the process that only its own globals point to; when the driver
// is unloaded as the last context goes, LeakSanitizer no longer sees those pointers and ends
// a sanitizer build with a leak report (exit status 134, output lost). Pinned modules stay
// reachable, so no suppression is needed and leaks anywhere else are still reported.
//
// GlDriverPreload loads and starts the driver on a thread of its own (through the default EGL
// display, whose driver a window's context shares), so that a window opened meanwhile finds it
// mapped: the driver's libraries take tens of milliseconds to map and relocate.
#pragma once

#include <thread>

namespace engine {

/// Pins every GL driver module loaded now; call while a GL context exists. Harmless to repeat.
void KeepGlDriverLoaded();

class GlDriverPreload {
public:
    /// Starts loading; does nothing in the browser, and nothing comes of it without a display.
    GlDriverPreload();
    /// Waits for the loading thread.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

private:
    std::thread _thread;
};

} // namespace engine
