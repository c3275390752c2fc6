/*
 * Keeps lists of the enabled renderers, cameras, lights and fogs and turns them into one
 * RenderFrame per draw. Components enter through RenderListed's OnEnable and leave through
 * OnDisable, while ScanScene picks up those enabled earlier. OnRender goes through RenderTo to
 * BuildFrame, which compacts the lists, sorts the cameras and lets the renderers fill one shared
 * queue camera by camera. The frame, the queue and the sorted camera list are members that the
 * next build reuses. Two further queues hold pictures and other work for spare moments, pictures
 * first.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/OverlaySource.h"
#include "platform/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime)
    : _runtime(runtime)
    , _renderers(&Renderer::_link)
    , _cameras(&Camera::_link)
    , _lights(&Light::_link)
    , _fogs(&Fog::_link) {
    _runtime.SetService<RenderSystem>(this);
    _runtime.AddSubsystem(*this, 0);
    ScanScene();
}

RenderSystem::~RenderSystem() {
    _runtime.RemoveSubsystem(*this);
    // Another system may have taken the service slot since, and then its entry must stay.
    if (_runtime.GetService<RenderSystem>() == this) _runtime.SetService<RenderSystem>(nullptr);
    _renderers.Clear();
    _cameras.Clear();
    _lights.Clear();
    _fogs.Clear();
}

RenderSystem* RenderSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetService<RenderSystem>() : nullptr;
}

template <class T>
void RenderListed<T>::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(static_cast<T&>(*this));
}

template <class T>
void RenderListed<T>::OnDisable() {
    // The link, not Find(), names the system to leave, so a component is taken off the list it is
    // on even when another system is current by now.
    if (_link.system) _link.system->Unregister(static_cast<T&>(*this));
}

template class RenderListed<Renderer>;
template class RenderListed<Camera>;
template class RenderListed<Light>;
template class RenderListed<Fog>;

void RenderSystem::Register(Renderer& r) {
    _renderers.Add(r, *this);
}
void RenderSystem::Unregister(Renderer& r) {
    _renderers.Remove(r, *this);
}
void RenderSystem::Register(Camera& c) {
    _cameras.Add(c, *this);
}
void RenderSystem::Unregister(Camera& c) {
    _cameras.Remove(c, *this);
}
void RenderSystem::Register(Light& l) {
    _lights.Add(l, *this);
}
void RenderSystem::Unregister(Light& l) {
    _lights.Remove(l, *this);
}
void RenderSystem::Register(Fog& f) {
    _fogs.Add(f, *this);
}
void RenderSystem::Unregister(Fog& f) {
    _fogs.Remove(f, *this);
}

void RenderSystem::PaintAhead(TexturePtr texture) {
    if (!texture || texture->IsPainted()) return;
    if (std::find(_paintAhead.begin(), _paintAhead.end(), texture) != _paintAhead.end()) return;
    _paintAhead.push_back(std::move(texture));
}

bool RenderSystem::PaintNextAhead() {
    // Pictures painted since they were queued are dropped without ending the call, so true means
    // that this call reached one still unpainted.
    while (!_paintAhead.empty()) {
        const TexturePtr texture = std::move(_paintAhead.front());
        _paintAhead.erase(_paintAhead.begin());
        if (texture->IsPainted()) continue; // drawn meanwhile
        (void)texture->GetPixels32();
        return true;
    }
    return false;
}

void RenderSystem::WorkAhead(Ref<Component> owner, std::function<bool()> step) {
    // A run that never waits for a window never takes any: the dead owners' go here.
    std::erase_if(_workAhead, [](const Work& work) { return !work.owner; });
    if (owner && step) _workAhead.push_back({owner, std::move(step)});
}

// A step that reports more to do stays at the front for the next call, so work behind it waits. A
// finished or ownerless entry is removed and the loop moves straight on to the next.
bool RenderSystem::DoNextAhead() {
    if (PaintNextAhead()) return true;
    while (!_workAhead.empty()) {
        Work& work = _workAhead.front();
        if (work.owner && work.step()) return true;
        _workAhead.erase(_workAhead.begin());
    }
    return false;
}

float RenderSystem::FogEnd() const {
    if (_fogs.Items().empty()) return std::numeric_limits<float>::infinity();
    const Fog& f = *_fogs.Items().front();
    // Keeps the end beyond the start when the two are set equal or reversed: start 10 and end 5
    // give 10.001.
    return std::max(f.startDistance + 0.001f, f.endDistance);
}

bool RenderSystem::Validate() const {
    return _renderers.Validate(*this) && _cameras.Validate(*this) && _lights.Validate(*this) &&
           _fogs.Validate(*this);
}

void RenderSystem::ScanScene() {
    // Components enabled before this system existed; later ones list themselves.
    ForEachInScene(_runtime, [&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return false;
        go.ForEachComponent([&](Component& c) {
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
        return true;
    });
}

void RenderSystem::OnRender() {
    if (!_backend) {
        // Nothing is drawn headless, but the lists still close the holes that disabled
        // components leave; otherwise they grow with every enable for as long as the run lasts.
        _renderers.Compact();
        _cameras.Compact();
        _lights.Compact();
        _fogs.Compact();
        return;
    }
    RenderTo(*_backend, Screen::Width(), Screen::Height());
}

void RenderSystem::RenderTo(RenderBackend& backend, int width, int height) {
    const RenderFrame& frame = BuildFrame(width, height);
    backend.Draw(frame);
    _stats = backend.LastStats();
    ++_framesDrawn;
}

const RenderFrame& RenderSystem::BuildFrame(int width, int height) {
    _renderers.Compact();
    _cameras.Compact();
    _lights.Compact();
    _fogs.Compact();
    RenderFrame& frame = _frame;
    // A width or height of zero becomes 1, so the aspect division below can't divide by zero.
    frame.width = std::max(1, width);
    frame.height = std::max(1, height);
    frame.backgroundColor = Color::Black();
    const float targetAspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);

    // Insertion sort: stable, and no scratch buffer for the few cameras there are.
    _sortedCameras.assign(_cameras.Items().begin(), _cameras.Items().end());
    // Only a strictly greater depth swaps, so cameras of equal depth keep their list order: depths
    // 2, 0, 2 become 0, 2, 2 with the two 2s as they were.
    for (std::size_t i = 1; i < _sortedCameras.size(); ++i)
        for (std::size_t k = i; k > 0 && _sortedCameras[k - 1]->depth > _sortedCameras[k]->depth; --k)
            std::swap(_sortedCameras[k - 1], _sortedCameras[k]);
    // The array grows but does not shrink, and cameraCount tells how many passes are in use. When
    // a frame with one camera follows one with three, the size stays 3 and passes 1 and 2 are
    // cleared, so no old batches linger.
    if (frame.cameras.size() < _sortedCameras.size()) frame.cameras.resize(_sortedCameras.size());
    frame.cameraCount = _sortedCameras.size();
    for (std::size_t i = frame.cameraCount; i < frame.cameras.size(); ++i)
        frame.cameras[i].Clear();

    LightData light;
    if (!_lights.Items().empty()) {
        const Light& l = *_lights.Items().front();
        light.direction = l.GetTransform().Forward().Normalized();
        light.color = Color(l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1.0f);
        light.ambient = l.ambient;
    }
    FogData fog;
    if (!_fogs.Items().empty()) {
        const Fog& f = *_fogs.Items().front();
        // Taking the end from FogEnd() keeps the drawn fog and the distance that callers ask for
        // the same.
        fog = {true, f.color, f.startDistance, FogEnd()};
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
        // The matrix and camera position must be set by now, because the queue judges visibility
        // from them.
        _queue.Begin(pass, _instancing);
        // Submit may change the list while it is walked, so the loop goes by index and reads the
        // size again each turn instead of holding iterators.
        for (std::size_t r = 0; r < _renderers.Items().size(); ++r) {
            Renderer* renderer = _renderers.Items()[r];
            if (!renderer) continue; // unlisted during this walk
            // The layer number picks one bit of the mask: layer 3 tests bit value 8.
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

    // Cleared even without an overlay source, so an earlier one's drawing does not stay in the
    // reused frame. The overlay is built once per frame, not per camera.
    frame.overlay.Clear();
    if (overlay) Runtime::Guard([&] { overlay->BuildOverlay(frame.overlay, frame.width, frame.height); });
    return frame;
}

} // namespace engine
