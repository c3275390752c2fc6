#include "platform/app/ScreenTarget.h"

namespace engine {

ScreenTarget::ScreenTarget(Runtime& runtime)
    : _backend(std::make_unique<GlesBackend>()) {
    _backend->UseDefaultTarget();
    _render = runtime.GetService<RenderSystem>();
    if (!_render) {
        _ownRender = std::make_unique<RenderSystem>(runtime);
        _render = _ownRender.get();
    }
    _render->SetBackend(_backend.get());
}

ScreenTarget::~ScreenTarget() {
    if (_render->Backend() == _backend.get()) _render->SetBackend(nullptr);
    _backend.reset();
    _ownRender.reset();
}

void ScreenTarget::SetShown(bool shown) {
    _render->SetBackend(shown ? _backend.get() : nullptr);
}

} // namespace engine
