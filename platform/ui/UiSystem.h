// UiSystem: the runtime's UI service. It lists the enabled canvases and the immediate-mode GUI
// behaviours, lays the canvases out (UiLayout), answers hit tests for the event system and
// builds the UI's triangles for the render system (it is the runtime's OverlaySource).
//
// Notes:
//  - Everything but drawing works headless: layout, hit testing and the GUI pass need no GPU.
//  - Hit tests see only screen-space canvases; the topmost graphic (last drawn) with its
//    hit-target flag on wins, whatever its colour (a fully transparent touch surface works).
//  - Create the UiSystem before GUI behaviours (they list themselves when constructed);
//    canvases enabled earlier are found when it is created.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/core/Runtime.h"
#include "platform/core/SlotList.h"
#include "platform/render/OverlaySource.h"
#include "platform/ui/GraphicMesh.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiLayout.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem final : public OverlaySource {
public:
    /// Registers itself with `runtime` as its UI service and overlay source.
    explicit UiSystem(Runtime& runtime);
    /// Canvases listed before the lists grow (a scene's world labels each have one).
    static constexpr std::size_t kCanvasRoom = 512;
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The current runtime's UI system, or nullptr.
    [[nodiscard]] static UiSystem* Find();

    /// Which root canvases a layout takes: a caller that reads only the screen's (hit tests, the
    /// overlay) or only the world's skips the others' subtrees (a level's many world labels).
    enum class Space : std::uint8_t { Any, Screen, World };
    /// Enabled canvases on active objects with no enabled canvas above them, in draw order.
    const std::vector<Canvas*>& RootCanvases(Space space = Space::Any);
    /// Layout for a screen of width x height pixels, in draw order (valid until the next call).
    const std::vector<UiNode>& Layout(int width, int height, Space space = Space::Any);
    /// Layout for the current screen size.
    const std::vector<UiNode>& Layout(Space space = Space::Any);
    /// The topmost enabled hit-target graphic of a screen-space canvas under `screenPoint`
    /// (pixels, origin bottom left), or nullptr.
    [[nodiscard]] Graphic* Raycast(Vector2 screenPoint);
    /// Where `object` is laid out on the current screen; false when it is not on a canvas.
    [[nodiscard]] bool Locate(const GameObject& object, UiNode& out);

    // OverlaySource
    void SubmitWorld(RenderQueue& queue, std::uint32_t cullingMask) override;
    void BuildOverlay(OverlayList& overlay, int width, int height) override;

    /// Runs OnGUI of every enabled GUI behaviour on an active object; returns the labels drawn
    /// (also kept in GuiLabels until the next pass).
    const std::vector<GuiLabel>& RunGuiPass();
    [[nodiscard]] const std::vector<GuiLabel>& GuiLabels() const { return _labels; }
    /// Gui::Label lands here; ignored (false) outside a pass.
    bool AddGuiLabel(Rect rect, std::string_view text, const GuiStyle& style);

    // Listing (canvases call these when enabled and disabled; GUI behaviours when made and freed).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(GuiBehaviour& behaviour);
    void Unregister(GuiBehaviour& behaviour);
    /// Debug check of the lists and the links the components hold.
    [[nodiscard]] bool Validate() const;

private:
    void ScanScene();
    static void FlushFonts();

    Runtime& _runtime;
    SlotList<Canvas, UiSystem> _canvases;
    SlotList<GuiBehaviour, UiSystem> _gui;
    std::vector<Canvas*> _roots;
    std::vector<UiNode> _nodes;
    std::vector<GuiLabel> _labels;
    std::vector<std::string> _spareTexts;
    bool _inGuiPass = false;
    GraphicMesh _mesh;
};

} // namespace engine
