// GlesContext in the browser: a WebGL 2 context (OpenGL ES 3.0 to our backend) on the page's
// canvas "#canvas". The page sizes the canvas element; the drawable is the canvas's pixel
// size, the window its size in CSS pixels. The browser presents each frame itself when the
// animation frame callback returns, so Swap has nothing to do. A page has no hidden windows:
// offscreen contexts (screenshots) fail with a reason and callers carry on without them.
#include "platform/render/gles/GlesContext.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace engine {
namespace {
constexpr const char* kCanvas = "#canvas";
}

struct GlesContext::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

    ~Impl() {
        if (context) emscripten_webgl_destroy_context(context);
    }
};

GlesContext::GlesContext(Key, std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}
GlesContext::~GlesContext() = default;

std::unique_ptr<GlesContext> GlesContext::Create(const GlesContextOptions& options, std::string* error) {
    if (!options.visible) {
        if (error) *error = "the browser has no offscreen windows";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false; // an opaque canvas: the page behind never shows through
    attributes.depth = true;
    attributes.stencil = true;
    attributes.antialias = false; // as the native window: no multisampling
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = false;
    auto impl = std::make_unique<Impl>();
    impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (impl->context <= 0) {
        if (error)
            *error = "WebGL 2 context on " + std::string(kCanvas) + " (code " +
                     std::to_string(impl->context) + ")";
        impl->context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    emscripten_set_window_title(options.title.c_str());
    return std::make_unique<GlesContext>(Key{}, std::move(impl));
}

void GlesContext::MakeCurrent() {
    emscripten_webgl_make_context_current(_impl->context);
}
void GlesContext::Release() {} // the page has one thread
void GlesContext::EndThread() {}
void GlesContext::Swap() {}
void GlesContext::DrawableSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
}
void GlesContext::WindowSize(int& width, int& height) const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    width = static_cast<int>(std::lround(w));
    height = static_cast<int>(std::lround(h));
}
std::uint32_t GlesContext::WindowId() const {
    return 1;
}
void GlesContext::SetVSync(bool) {} // animation frames follow the display
void GlesContext::SetTitle(const std::string& title) {
    emscripten_set_window_title(title.c_str());
}

} // namespace engine
