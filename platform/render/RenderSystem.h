// RenderSystem: the runtime's rendering service. It lists the enabled renderers, cameras,
// lights and fog of the scene, builds each frame's draw lists on the CPU (RenderFrame) and
// hands them to a backend in the render phase (phase 10).
//
// Notes:
//  - With no backend set (headless runs), OnRender does nothing and no GPU is touched.
//    BuildFrame works without one, so batching is testable headless.
//  - Components list themselves when enabled; the system also picks up the ones already
//    enabled when it is created.
//  - The UI layer adds its canvases through the runtime's OverlaySource service.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SlotList.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQueue.h"

namespace engine {

class Renderer;
class Camera;
class Light;
class Fog;

class RenderSystem final : public Subsystem {
public:
    /// Registers itself with `runtime` as its render service (render phase, order 0).
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current runtime's render system, or nullptr.
    [[nodiscard]] static RenderSystem* Find();

    /// Where OnRender draws; nullptr (the default) = nowhere. The backend must outlive its use.
    void SetBackend(RenderBackend* backend) { _backend = backend; }
    [[nodiscard]] RenderBackend* Backend() const { return _backend; }

    /// Phase 10: with a backend, draws the frame at the screen size.
    void OnRender() override;
    /// Builds the frame for a target of width x height pixels (CPU only). The result stays
    /// valid until the next build.
    const RenderFrame& BuildFrame(int width, int height);
    /// Builds the frame and draws it with `backend` now (screenshots, benchmarks).
    void RenderTo(RenderBackend& backend, int width, int height);
    [[nodiscard]] const RenderFrame& LastFrame() const { return _frame; }

    /// Merges opaque instances of the same mesh, shader and texture into one draw (on by
    /// default; off draws every instance on its own, for comparison).
    void SetInstancing(bool on) { _instancing = on; }
    [[nodiscard]] bool Instancing() const { return _instancing; }
    /// Counts of the last frame a backend drew.
    [[nodiscard]] const RenderStats& Stats() const { return _stats; }
    [[nodiscard]] std::uint64_t FramesDrawn() const { return _framesDrawn; }
    [[nodiscard]] std::size_t RendererCount() const { return _renderers.Count(); }
    /// Queues a lazily painted picture that will be shown later (a screen not open yet), to be
    /// painted when the game has time to spare: while a window is still being made. One not
    /// painted then is painted on first use as ever. Painted or already queued ones are passed over.
    void PaintAhead(TexturePtr texture);
    /// Paints the next queued picture; false when none is left.
    bool PaintNextAhead();
    /// Queues other work for those moments: each call of `step` does a little of it and says
    /// whether more is left. Dropped once it says no more, or once `owner` is destroyed; what
    /// is left is the owner's to do in its own time.
    void WorkAhead(Ref<Component> owner, std::function<bool()> step);
    /// Paints the next queued picture or, with none left, does a step of the queued work; false
    /// when nothing is left.
    bool DoNextAhead();
    /// How far from the camera a drawn point can show anything but the fog's colour: the first
    /// enabled fog's end as frames draw it, or infinity without fog.
    [[nodiscard]] float FogEnd() const;
    /// Debug check of the lists and the links the components hold.
    [[nodiscard]] bool Validate() const;

    // Listing (the components call these from OnEnable / OnDisable).
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(Fog& fog);
    void Unregister(Fog& fog);

private:
    void ScanScene();

    Runtime& _runtime;
    RenderBackend* _backend = nullptr;
    bool _instancing = true;
    SlotList<Renderer, RenderSystem> _renderers;
    SlotList<Camera, RenderSystem> _cameras;
    SlotList<Light, RenderSystem> _lights;
    SlotList<Fog, RenderSystem> _fogs;
    std::vector<Camera*> _sortedCameras;
    RenderQueue _queue;
    RenderFrame _frame;
    RenderStats _stats;
    std::uint64_t _framesDrawn = 0;
    std::vector<TexturePtr> _paintAhead; // oldest first
    struct Work {
        Ref<Component> owner;
        std::function<bool()> step;
    };
    std::vector<Work> _workAhead; // oldest first
};

} // namespace engine
