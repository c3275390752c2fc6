#include "framework/ui/CanvasManager.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Torvane::UI {

void CanvasManager::Awake() {
    canvasElements.clear();
    for (CanvasElement* element : GetGameObject().GetComponentsInChildren<CanvasElement>(true))
        canvasElements.emplace_back(element);
    for (const engine::Ref<CanvasElement>& ref : canvasElements) {
        CanvasElement* element = ref.Get();
        if (!element) continue; // destroyed by an earlier element's hooks
        // Inside a scene build the manager wakes before the objects below it, so an element
        // may be active but not yet created; switching it off and on creates it now. An
        // element that never wakes never runs its destruction step to unhook itself.
        if (!element->HasAwoken()) element->Deactivate();
        element->Activate();
        if (!element->HasAwoken())
            engine::Debug::LogWarning("canvas element \"" + element->Name() + "\" of \"" + Name() +
                                      "\" lies under an inactive object and cannot wake to be prepared; "
                                      "destroyed before it wakes, it would stay subscribed");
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
