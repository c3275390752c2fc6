/*
 * Requests pull their data afresh: the listed canvases are cut down to roots of the wanted space
 * and sorted, and UiLayout turns them into nodes that hit tests, lookups and mesh building then
 * walk. The root, node and mesh buffers are shared members, so a reference returned by one layout
 * is overwritten by the next. Drawing feeds the nodes through a sink that hides whether triangles
 * go to the overlay or to the world queue. Immediate-mode labels come from a separate pass that is
 * open just while OnGUI calls run.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace engine {
namespace {

class OverlaySink final : public UiMeshSink {
public:
    explicit OverlaySink(OverlayList& overlay)
        : _overlay(overlay) {}
    void Add(const TexturePtr& texture, std::span<const DynamicVertex> v,
             std::span<const std::uint32_t> i) override {
        _overlay.AddTriangles(texture, v.data(), v.size(), i.data(), i.size());
    }

private:
    OverlayList& _overlay;
};

// Collects a world-space canvas in runs of one texture; all runs share the canvas's sort point
// so they keep their hierarchy order among the transparent items.
class WorldSink final : public UiMeshSink {
public:
    WorldSink(RenderQueue& queue, Vector3 sortPoint)
        : _queue(queue)
        , _sortPoint(sortPoint) {}
    // Submits the last run, which no texture change has ended, so the sink must be destroyed while
    // the queue still takes geometry.
    ~WorldSink() override { Flush(); }
    void Add(const TexturePtr& texture, std::span<const DynamicVertex> v,
             std::span<const std::uint32_t> i) override {
        // The flush has to come before the assignment below, because Flush submits the gathered
        // triangles under the old _texture.
        if (texture != _texture) Flush();
        _texture = texture;
        // Incoming indices count from zero, so they are shifted past the vertices already
        // gathered: after one quad of 4 vertices, a second quad's 0..3 become 4..7.
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), v.begin(), v.end());
        for (std::uint32_t k : i)
            _indices.push_back(base + k);
    }
    void Flush() {
        if (!_indices.empty()) _queue.AddGeometry(_texture, _vertices, _indices, _sortPoint);
        _vertices.clear();
        _indices.clear();
    }

private:
    RenderQueue& _queue;
    Vector3 _sortPoint;
    TexturePtr _texture;
    std::vector<DynamicVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace

UiSystem::UiSystem(Runtime& runtime)
    : _runtime(runtime)
    , _canvases(&Canvas::_link)
    , _gui(&GuiBehaviour::_link) {
    // Room for a scene's canvases (a world label each) and their holes between two
    // compactions, so labels switched on and off during play take no memory.
    _canvases.Reserve(kCanvasRoom);
    _roots.reserve(kCanvasRoom);
    _runtime.SetService<UiSystem>(this);
    _runtime.SetService<OverlaySource>(this);
    ScanScene();
}

UiSystem::~UiSystem() {
    // The slot is emptied just when it still holds this object, so a system that has since taken
    // its place stays registered.
    if (_runtime.GetService<UiSystem>() == this) _runtime.SetService<UiSystem>(nullptr);
    if (_runtime.GetService<OverlaySource>() == this) _runtime.SetService<OverlaySource>(nullptr);
    _canvases.Clear();
    _gui.Clear();
}

UiSystem* UiSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetService<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
    _canvases.Add(canvas, *this);
}
void UiSystem::Unregister(Canvas& canvas) {
    _canvases.Remove(canvas, *this);
}
void UiSystem::Register(GuiBehaviour& behaviour) {
    _gui.Add(behaviour, *this);
}
void UiSystem::Unregister(GuiBehaviour& behaviour) {
    _gui.Remove(behaviour, *this);
}

bool UiSystem::Validate() const {
    return _canvases.Validate(*this) && _gui.Validate(*this);
}

void UiSystem::ScanScene() {
    // Canvases enabled and GUI behaviours made before this system existed.
    ForEachInScene(_runtime, [&](GameObject& go) {
        go.ForEachComponent([&](Component& c) {
            if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
                // A canvas that is inactive or has not awoken is skipped here and lists itself
                // when enabled. GUI behaviours below are listed in any state, since RunGuiPass
                // tests their state on every pass.
                if (canvas->IsActiveAndEnabled() && canvas->HasAwoken()) Register(*canvas);
            } else if (auto* gui = dynamic_cast<GuiBehaviour*>(&c)) {
                Register(*gui);
            }
        });
        return true;
    });
}

// Compacting comes first because the loop dereferences the items without a null test. The result
// lives in _roots and lasts until the next call.
const std::vector<Canvas*>& UiSystem::RootCanvases(Space space) {
    _canvases.Compact(); // keeps the order of enabling
    _roots.clear();
    for (Canvas* c : _canvases.Items()) {
        const bool screen = c->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        if (space != Space::Any && screen != (space == Space::Screen)) continue;
        bool nested = false;
        // Looks through all ancestors, not just the parent. A disabled canvas above does not
        // count, so the canvases beneath it become roots themselves.
        for (const Transform* t = c->GetTransform().Parent(); t && !nested; t = t->Parent())
            if (const auto* above = t->GetGameObject().GetComponent<Canvas>();
                above && above->IsActiveAndEnabled())
                nested = true;
        if (!nested) _roots.push_back(c);
    }
    // Insertion sort: stable, and no scratch buffer for the few canvases there are.
    for (std::size_t i = 1; i < _roots.size(); ++i)
        for (std::size_t k = i; k > 0 && _roots[k - 1]->sortingOrder > _roots[k]->sortingOrder; --k)
            std::swap(_roots[k - 1], _roots[k]);
    return _roots;
}

const std::vector<UiNode>& UiSystem::Layout(int width, int height, Space space) {
    UiLayout::Build(RootCanvases(space), std::max(1, width), std::max(1, height), _nodes);
    return _nodes;
}

const std::vector<UiNode>& UiSystem::Layout(Space space) {
    return Layout(Screen::Width(), Screen::Height(), space);
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    const std::vector<UiNode>& nodes = Layout(Space::Screen);
    // Nodes are in draw order, so walking backwards makes the first hit the topmost one.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!it->screenSpace || !g || !g->raycastTarget || !g->Enabled()) continue;
        if (it->Contains(screenPoint)) return g;
    }
    return nullptr;
}

bool UiSystem::Locate(const GameObject& object, UiNode& out) {
    for (const UiNode& node : Layout()) {
        if (node.object == &object) {
            // Copied out because the node buffer is rebuilt by the next layout.
            out = node;
            return true;
        }
    }
    return false;
}

void UiSystem::FlushFonts() {
    for (bool bold : {false, true})
        if (Font* f = Font::Default(bold)) f->Flush();
}

void UiSystem::SubmitWorld(RenderQueue& queue, std::uint32_t cullingMask) {
    const std::vector<UiNode>& nodes = Layout(Space::World);
    bool any = false;
    // Takes the nodes in stretches that share a root canvas, so that each stretch gets one sink
    // and one sort point.
    for (std::size_t i = 0; i < nodes.size();) {
        const Canvas* canvas = nodes[i].canvas;
        std::size_t end = i;
        while (end < nodes.size() && nodes[end].canvas == canvas)
            ++end;
        // The layer tested is the root canvas's, whatever layers its children have: layer 5 needs
        // bit 32 in the mask.
        const bool visible = !nodes[i].screenSpace && (cullingMask & (1u << canvas->GetGameObject().Layer()));
        if (visible) {
            WorldSink sink(queue, canvas->GetTransform().Position());
            for (std::size_t k = i; k < end; ++k)
                _mesh.Build(nodes[k], sink);
            any = true;
        }
        i = end;
    }
    // Building text meshes rasterises glyphs, so the fonts are flushed once after the last mesh,
    // and not at all when no canvas was visible.
    if (any) FlushFonts();
}

void UiSystem::BuildOverlay(OverlayList& overlay, int width, int height) {
    OverlaySink sink(overlay);
    for (const UiNode& node : Layout(width, height, Space::Screen))
        _mesh.Build(node, sink);
    // Labels follow the canvases so that they draw on top. The node loop has also ended by now, so
    // an OnGUI that asks for a layout or hit test cannot overwrite nodes still being walked.
    for (const GuiLabel& label : RunGuiPass())
        _mesh.BuildLabel(label, height, sink);
    FlushFonts();
}

const std::vector<GuiLabel>& UiSystem::RunGuiPass() {
    for (GuiLabel& l : _labels)
        _spareTexts.push_back(std::move(l.text)); // keeps their capacity
    _labels.clear();
    _inGuiPass = true;
    const std::size_t n = _gui.Items().size(); // behaviours made during the pass wait for the next one
    // Goes by index because OnGUI may create behaviours, and growing the list could invalidate
    // iterators. Slots can turn null along the way, hence the test below, and compaction waits
    // until after the loop so that positions do not shift under it.
    for (std::size_t i = 0; i < n; ++i) {
        GuiBehaviour* g = _gui.Items()[i];
        if (!g || !g->IsAlive() || !g->IsActiveAndEnabled()) continue;
        Runtime::Guard([&] { g->OnGUI(); });
    }
    _inGuiPass = false;
    _gui.Compact();
    return _labels;
}

bool UiSystem::AddGuiLabel(Rect rect, std::string_view text, const GuiStyle& style) {
    if (!_inGuiPass) return false;
    GuiLabel label{rect, {}, style};
    // Reuses a string set aside at the start of the pass. Its old contents are replaced by the
    // assign below, which copies the text, so the caller's view need not outlive the call.
    if (!_spareTexts.empty()) {
        label.text.swap(_spareTexts.back());
        _spareTexts.pop_back();
    }
    label.text.assign(text);
    _labels.push_back(std::move(label));
    return true;
}

} // namespace engine
