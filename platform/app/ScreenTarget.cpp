/*
 * Ties a GL backend to the runtime's render system for its own lifetime, with a private render
 * system standing in when the runtime has none.
 */
#include "platform/app/ScreenTarget.h"

namespace engine {

ScreenTarget::ScreenTarget(Runtime& runtime)
    : ScreenTarget(runtime, std::make_unique<GlesBackend>()) {}

ScreenTarget::ScreenTarget(Runtime& runtime, std::unique_ptr<GlesBackend> backend)
    : _backend(std::move(backend)) {
    _backend->UseDefaultTarget();
    _render = runtime.GetService<RenderSystem>();
    if (!_render) {
        _ownRender = std::make_unique<RenderSystem>(runtime);
        _render = _ownRender.get();
    }
    _render->SetBackend(_backend.get());
}

ScreenTarget::~ScreenTarget() {
    // Another backend may have been set since, and that one is left in place.
    if (_render->Backend() == _backend.get()) _render->SetBackend(nullptr);
    _backend.reset();
    _ownRender.reset();
}

void ScreenTarget::SetShown(bool shown) {
    _render->SetBackend(shown ? _backend.get() : nullptr);
}

} // namespace engine
