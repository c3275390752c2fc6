#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/OverlaySource.h"
#include "platform/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime)
    : _runtime(runtime) {
    _runtime.SetService<RenderSystem>(this);
    _runtime.AddSubsystem(*this, 0);
    ScanScene();
}

RenderSystem::~RenderSystem() {
    _runtime.RemoveSubsystem(*this);
    if (_runtime.GetService<RenderSystem>() == this) _runtime.SetService<RenderSystem>(nullptr);
    Release(_renderers);
    Release(_cameras);
    Release(_lights);
    Release(_fogs);
}

RenderSystem* RenderSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetService<RenderSystem>() : nullptr;
}

template <class T>
void RenderSystem::Link(List<T>& list, T& item) {
    if (item._link.system == this) return;
    if (item._link.system) item._link.system->Unregister(item);
    item._link = {this, static_cast<std::uint32_t>(list.items.size())};
    list.items.push_back(&item);
}

template <class T>
void RenderSystem::Unlink(List<T>& list, T& item) {
    if (item._link.system != this) return;
    const std::uint32_t slot = item._link.slot;
    if (slot < list.items.size() && list.items[slot] == &item) {
        list.items[slot] = nullptr;
        ++list.holes;
    }
    item._link = {};
}

template <class T>
void RenderSystem::Compact(List<T>& list) {
    if (list.holes == 0) return;
    std::size_t out = 0;
    for (T* item : list.items) {
        if (!item) continue;
        item->_link.slot = static_cast<std::uint32_t>(out);
        list.items[out++] = item;
    }
    list.items.resize(out);
    list.holes = 0;
}

template <class T>
void RenderSystem::Release(List<T>& list) {
    for (T* item : list.items)
        if (item) item->_link = {};
    list.items.clear();
    list.holes = 0;
}

void RenderSystem::Register(Renderer& r) {
    Link(_renderers, r);
}
void RenderSystem::Unregister(Renderer& r) {
    Unlink(_renderers, r);
}
void RenderSystem::Register(Camera& c) {
    Link(_cameras, c);
}
void RenderSystem::Unregister(Camera& c) {
    Unlink(_cameras, c);
}
void RenderSystem::Register(Light& l) {
    Link(_lights, l);
}
void RenderSystem::Unregister(Light& l) {
    Unlink(_lights, l);
}
void RenderSystem::Register(Fog& f) {
    Link(_fogs, f);
}
void RenderSystem::Unregister(Fog& f) {
    Unlink(_fogs, f);
}

void RenderSystem::ScanScene() {
    // Components enabled before this system existed; later ones list themselves.
    std::vector<GameObject*> stack(_runtime.Roots().rbegin(), _runtime.Roots().rend());
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->ActiveInHierarchy()) continue;
        go->ForEachComponent([&](Component& c) {
            if (!c.Enabled() || !c.HasAwoken()) return;
            if (auto* r = dynamic_cast<Renderer*>(&c))
                Register(*r);
            else if (auto* cam = dynamic_cast<Camera*>(&c))
                Register(*cam);
            else if (auto* l = dynamic_cast<Light*>(&c))
                Register(*l);
            else if (auto* f = dynamic_cast<Fog*>(&c))
                Register(*f);
        });
        const Transform& t = go->GetTransform();
        for (std::size_t i = t.ChildCount(); i-- > 0;)
            stack.push_back(&t.GetChild(i).GetGameObject());
    }
}

void RenderSystem::OnRender() {
    if (!_backend) return;
    RenderTo(*_backend, Screen::Width(), Screen::Height());
}

void RenderSystem::RenderTo(RenderBackend& backend, int width, int height) {
    const RenderFrame& frame = BuildFrame(width, height);
    backend.Draw(frame);
    _stats = backend.LastStats();
    ++_framesDrawn;
}

const RenderFrame& RenderSystem::BuildFrame(int width, int height) {
    Compact(_renderers);
    Compact(_cameras);
    Compact(_lights);
    Compact(_fogs);
    RenderFrame& frame = _frame;
    frame.width = std::max(1, width);
    frame.height = std::max(1, height);
    frame.backgroundColor = Color::Black();
    const float targetAspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);

    // Insertion sort: stable, and no scratch buffer for the few cameras there are.
    _sortedCameras.assign(_cameras.items.begin(), _cameras.items.end());
    for (std::size_t i = 1; i < _sortedCameras.size(); ++i)
        for (std::size_t k = i; k > 0 && _sortedCameras[k - 1]->depth > _sortedCameras[k]->depth; --k)
            std::swap(_sortedCameras[k - 1], _sortedCameras[k]);
    if (frame.cameras.size() < _sortedCameras.size()) frame.cameras.resize(_sortedCameras.size());
    frame.cameraCount = _sortedCameras.size();
    for (std::size_t i = frame.cameraCount; i < frame.cameras.size(); ++i)
        frame.cameras[i].Clear();

    LightData light;
    if (!_lights.items.empty()) {
        const Light& l = *_lights.items.front();
        light.direction = l.GetTransform().Forward().Normalized();
        light.color = Color(l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1.0f);
        light.ambient = l.ambient;
    }
    FogData fog;
    if (!_fogs.items.empty()) {
        const Fog& f = *_fogs.items.front();
        fog = {true, f.color, f.startDistance, std::max(f.startDistance + 0.001f, f.endDistance)};
    }
    auto* overlay = _runtime.GetService<OverlaySource>();

    for (std::size_t i = 0; i < _sortedCameras.size(); ++i) {
        const Camera& cam = *_sortedCameras[i];
        CameraPass& pass = frame.cameras[i];
        pass.view = cam.WorldToCameraMatrix();
        pass.projection = cam.ProjectionMatrix(targetAspect);
        pass.viewProjection = pass.projection * pass.view;
        pass.cameraPosition = cam.GetTransform().Position();
        pass.clearFlags = cam.clearFlags;
        pass.clearColor = cam.backgroundColor;
        pass.light = light;
        pass.fog = fog;
        _queue.Begin(pass, _instancing);
        for (std::size_t r = 0; r < _renderers.items.size(); ++r) {
            Renderer* renderer = _renderers.items[r];
            if (!renderer) continue; // unlisted during this walk
            if (!(cam.cullingMask & (1u << renderer->GetGameObject().Layer()))) continue;
            _queue.SetCurrent(renderer, renderer->sortingOrder);
            Runtime::Guard([&] { renderer->Submit(_queue); });
        }
        if (overlay) {
            _queue.SetCurrent(overlay, 0);
            Runtime::Guard([&] { overlay->SubmitWorld(_queue, cam.cullingMask); });
        }
        _queue.Finish();
    }

    frame.overlay.Clear();
    if (overlay) Runtime::Guard([&] { overlay->BuildOverlay(frame.overlay, frame.width, frame.height); });
    return frame;
}

} // namespace engine
