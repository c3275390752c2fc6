/*
 * Defines SDL functions under their own names and forwards their calls to the real ones in a
 * shared library opened at run time. A call goes through Find to Library, which opens the library
 * on first use and keeps the outcome for good; each wrapper then keeps its own resolved pointer,
 * null included. With a null pointer a wrapper returns what SDL returns for failure or for nothing
 * there, or does nothing if it is void; SDL_GetError gives the load error instead. SDL_WasInit and
 * SDL_TLSCleanup ask Loaded first, so they do not cause the opening.
 */
#include "platform/render/sdl/SdlLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace engine::SdlLibrary {
namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Opened {
    // Not passed to dlclose, so the function pointers held by the wrappers stay valid until the
    // process ends.
    void* handle = nullptr;
    std::string error;
};

// Kept apart from the static in Library, because reading that one would open the library.
std::atomic<bool> gLoaded{false};

const Opened& Library() {
    // A function-local static is initialised once even when several threads arrive together: the
    // others wait for the first. A failed attempt is kept as well, so later calls do not repeat
    // it.
    static const Opened opened = [] {
        Opened o;
        // Lazy binding and local symbols: only what the engine calls is ever resolved.
        o.handle = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!o.handle) {
            // Read before another dl call can replace the text. It may be null, and a std::string
            // must not be built from null.
            const char* why = dlerror();
            o.error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "unknown error");
        }
        gLoaded.store(o.handle != nullptr, std::memory_order_release);
        return o;
    }();
    return opened;
}

// The library's own function of that name, or null when SDL or the function is missing.
template <typename F>
F Find(const char* name) {
    const Opened& lib = Library();
    // Searching by handle looks in the opened library and its dependencies. A search of the global
    // scope could find the wrapper of the same name below, which would then call itself.
    void* symbol = lib.handle ? dlsym(lib.handle, name) : nullptr;
    F fn = nullptr;
    static_assert(sizeof(fn) == sizeof(symbol));
    // Copying the bytes avoids a direct cast from an object pointer to a function pointer; a null
    // symbol becomes a null function, which the wrappers test for.
    std::memcpy(&fn, &symbol, sizeof(fn));
    return fn;
}

} // namespace

bool Load() {
    return Library().handle != nullptr;
}

bool Loaded() {
    return gLoaded.load(std::memory_order_acquire);
}

const std::string& LoadError() {
    return Library().error;
}

} // namespace engine::SdlLibrary

using engine::SdlLibrary::Find;

// Each resolved once, on its first call.
#define SDL_REAL(name) static const auto real = Find<decltype(&::name)>(#name)

extern "C" {

const char* SDL_GetError(void) {
    SDL_REAL(SDL_GetError);
    // The fallback points into the string held by Library's static, so the text outlives this
    // call.
    return real ? real() : engine::SdlLibrary::LoadError().c_str();
}
int SDL_InitSubSystem(Uint32 flags) {
    SDL_REAL(SDL_InitSubSystem);
    return real ? real(flags) : -1;
}
void SDL_QuitSubSystem(Uint32 flags) {
    SDL_REAL(SDL_QuitSubSystem);
    if (real) real(flags);
}
Uint32 SDL_WasInit(Uint32 flags) {
    // Asking must not open the library: what was never opened was never initialised.
    if (!engine::SdlLibrary::Loaded()) return 0;
    // Reached only once the library is open. An earlier call returned before this static was
    // initialised, so it did not fix a null pointer here.
    SDL_REAL(SDL_WasInit);
    return real ? real(flags) : 0;
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
    SDL_REAL(SDL_SetHint);
    return real ? real(name, value) : SDL_FALSE;
}
SDL_bool SDL_ResetHint(const char* name) {
    SDL_REAL(SDL_ResetHint);
    return real ? real(name) : SDL_FALSE;
}
void SDL_TLSCleanup(void) {
    // Without this test a cleanup alone would open the library, only to find nothing to clean.
    if (!engine::SdlLibrary::Loaded()) return;
    SDL_REAL(SDL_TLSCleanup);
    if (real) real();
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    SDL_REAL(SDL_GL_SetAttribute);
    return real ? real(attr, value) : -1;
}
const char* SDL_GetCurrentVideoDriver(void) {
    SDL_REAL(SDL_GetCurrentVideoDriver);
    return real ? real() : nullptr;
}
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    SDL_REAL(SDL_GetDisplayUsableBounds);
    // Without the library rect is left untouched, so the result has to be checked before rect is
    // used.
    return real ? real(displayIndex, rect) : -1;
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SDL_REAL(SDL_CreateWindow);
    return real ? real(title, x, y, w, h, flags) : nullptr;
}
void SDL_DestroyWindow(SDL_Window* window) {
    SDL_REAL(SDL_DestroyWindow);
    if (real) real(window);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    SDL_REAL(SDL_GL_CreateContext);
    return real ? real(window) : nullptr;
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    SDL_REAL(SDL_GL_DeleteContext);
    if (real) real(context);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    SDL_REAL(SDL_GL_MakeCurrent);
    return real ? real(window, context) : -1;
}
int SDL_GL_SetSwapInterval(int interval) {
    SDL_REAL(SDL_GL_SetSwapInterval);
    return real ? real(interval) : -1;
}
void SDL_GL_SwapWindow(SDL_Window* window) {
    SDL_REAL(SDL_GL_SwapWindow);
    if (real) real(window);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    SDL_REAL(SDL_GL_GetDrawableSize);
    // There is no result to report a failure: without the library w and h keep what the caller put
    // in them, so they need starting values.
    if (real) real(window, w, h);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    SDL_REAL(SDL_GetWindowSize);
    if (real) real(window, w, h);
}
Uint32 SDL_GetWindowID(SDL_Window* window) {
    SDL_REAL(SDL_GetWindowID);
    return real ? real(window) : 0;
}
void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
    SDL_REAL(SDL_SetWindowTitle);
    if (real) real(window, title);
}
int SDL_PollEvent(SDL_Event* event) {
    SDL_REAL(SDL_PollEvent);
    // 0 means that no event is waiting, so a loop that drains the queue ends at once.
    return real ? real(event) : 0;
}
int SDL_PushEvent(SDL_Event* event) { // the window tests' input
    SDL_REAL(SDL_PushEvent);
    return real ? real(event) : -1;
}
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    SDL_REAL(SDL_OpenAudioDevice);
    // Failure is 0 here, not -1, since SDL's device ids start above 0; obtained is left unwritten.
    return real ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    SDL_REAL(SDL_CloseAudioDevice);
    if (real) real(dev);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    SDL_REAL(SDL_PauseAudioDevice);
    if (real) real(dev, pause_on);
}
void SDL_LockAudioDevice(SDL_AudioDeviceID dev) {
    SDL_REAL(SDL_LockAudioDevice);
    if (real) real(dev);
}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev) {
    SDL_REAL(SDL_UnlockAudioDevice);
    if (real) real(dev);
}

} // extern "C"
