#include "platform/render/gles/GlesContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/render/gles/WindowFit.h"

namespace engine {

struct GlesContext::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;

    // Undoes the steps of Create in reverse. The checks let it clean up after a Create that
    // stopped halfway.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GlesContext::GlesContext(Key, std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}
GlesContext::~GlesContext() = default;

std::unique_ptr<GlesContext> GlesContext::Create(const GlesContextOptions& options, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<GlesContext> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !options.visible && !std::getenv("SDL_VIDEODRIVER")) {
        // Hidden rendering needs no display; the hint is dropped again so a later visible
        // window still gets the platform's driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (rc != 0) return fail("SDL video init");
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("SDL video init");
    }
    impl->videoInitialised = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // On X11 SDL makes the ES context through GLX (EGL where GLX cannot make one): a software
    // driver presents through shared memory there, where its EGL path sends each frame's pixels
    // down the X socket (measured: slowest frame after the first 10.6 -> 6.8 ms).
    // A window taller than the screen would put the top of the game (its pause button, its
    // coins) off it: it is fitted, as a whole, into the display's usable area.
    WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                     std::max(1, options.height)};
    // (SDL's offscreen and dummy drivers have no screen to fit: their "display" is a made-up mode.)
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool screen = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (SDL_Rect usable{}; options.visible && screen && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        place = FitWindow(place.width, place.height, {usable.x, usable.y, usable.w, usable.h});
    impl->window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!impl->window) return fail("SDL window");
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) return fail("OpenGL ES 3.0 context");
    if (SDL_GL_MakeCurrent(impl->window, impl->context) != 0) return fail("OpenGL ES make current");
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return std::make_unique<GlesContext>(Key{}, std::move(impl));
}

void GlesContext::MakeCurrent() {
    SDL_GL_MakeCurrent(_impl->window, _impl->context);
}
void GlesContext::Release() {
    SDL_GL_MakeCurrent(_impl->window, nullptr);
}
// Frees SDL's thread-local data for the calling thread, which SDL does by itself only for threads
// it created.
void GlesContext::EndThread() {
    SDL_TLSCleanup();
}
void GlesContext::Swap() {
    SDL_GL_SwapWindow(_impl->window);
}
// In pixels, which on a high-DPI display can exceed WindowSize: 400 units at a scale of 2 are 800
// pixels.
void GlesContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_impl->window, &width, &height);
}
void GlesContext::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_impl->window, &width, &height);
}
std::uint32_t GlesContext::WindowId() const {
    return SDL_GetWindowID(_impl->window);
}
void GlesContext::SetVSync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}
void GlesContext::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_impl->window, title.c_str());
}

} // namespace engine
