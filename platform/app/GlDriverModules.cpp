#include "platform/app/GlDriverModules.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <dlfcn.h>
#include <link.h>
#endif

#include <string>
#include <vector>

namespace engine {

void KeepGlDriverLoaded() {
#ifndef __EMSCRIPTEN__ // the browser's GL is no module of ours
    std::vector<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* part : {"/dri/", "libEGL_mesa", "libLLVM", "libglapi", "libgbm", "libGLX_mesa"})
                if (name.find(part) != std::string::npos) {
                    static_cast<std::vector<std::string>*>(out)->push_back(name);
                    break;
                }
            return 0;
        },
        &modules);
    // Never closed on purpose: RTLD_NODELETE keeps each module mapped until the process ends.
    for (const std::string& m : modules)
        (void)dlopen(m.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

GlDriverPreload::GlDriverPreload() {
#ifndef __EMSCRIPTEN__
    _thread = std::thread([] {
        const EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) == EGL_TRUE) {
            KeepGlDriverLoaded(); // so that letting the display go does not unload the driver
            eglTerminate(display);
        }
        eglReleaseThread();
    });
#endif
}

GlDriverPreload::~GlDriverPreload() {
    if (_thread.joinable()) _thread.join();
}

} // namespace engine
