#include "framework/ui/CanvasManager.h"

#include "platform/core/GameObject.h"

namespace Torvane::UI {

void CanvasManager::Awake() {
    canvasElements.clear();
    for (CanvasElement* element : GetGameObject().GetComponentsInChildren<CanvasElement>(true))
        canvasElements.emplace_back(element);
    for (const engine::Ref<CanvasElement>& ref : canvasElements) {
        CanvasElement* element = ref.Get();
        if (!element) continue; // destroyed by an earlier element's hooks
        element->Activate();
        element->Subscribe();
        element->Deactivate();
    }
}

void CanvasManager::OnDestroy() {
    // Elements below this object were torn down first and unhooked themselves; this reaches
    // the ones that outlive the manager.
    for (const engine::Ref<CanvasElement>& ref : canvasElements)
        if (CanvasElement* element = ref.Get()) element->Unsubscribe();
}

} // namespace Torvane::UI
