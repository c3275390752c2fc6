#include "platform/app/OffscreenRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"
#include "platform/render/gles/GlesBackend.h"
#include "platform/render/gles/GlesContext.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : _width(std::max(1, width))
    , _height(std::max(1, height)) {}

OffscreenRenderer::~OffscreenRenderer() {
    if (_context) _context->MakeCurrent();
    _backend.reset(); // GL objects go while their context is current
    _context.reset();
}

bool OffscreenRenderer::Open() {
    if (_backend) return true;
    if (_failed) return false;
    std::string error;
    _context = GlesContext::Create({.title = "offscreen",
                                    .width = 16,
                                    .height = 16,
                                    .visible = false,
                                    .resizable = false,
                                    .vsync = false},
                                   &error);
    if (!_context) {
        _failed = true;
        Debug::LogError("Offscreen rendering is unavailable (" + error + "); nothing is drawn");
        return false;
    }
    _backend = std::make_unique<GlesBackend>();
    _backend->UseOffscreenTarget(_width, _height);
    return true;
}

void OffscreenRenderer::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    if (_backend) _backend->UseOffscreenTarget(_width, _height);
}

void OffscreenRenderer::Draw(RenderSystem& system, bool wait) {
    if (!Open()) return;
    _context->MakeCurrent();
    system.RenderTo(*_backend, _width, _height);
    if (wait) _backend->Finish();
}

std::shared_ptr<Texture> OffscreenRenderer::Render(RenderSystem& system) {
    if (!Open()) return nullptr;
    Draw(system, false);
    return _backend->ReadPixels();
}

RenderStats OffscreenRenderer::Stats() const {
    return _backend ? _backend->LastStats() : RenderStats{};
}

} // namespace engine
