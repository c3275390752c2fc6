#include "game/screens/DisplayFrameRate.h"

#include <string>

#include "platform/core/FloatText.h"
#include "platform/core/Time.h"

namespace Gulfway::UI {

void DisplayFrameRate::Update() {
    engine::TextBase* label = frameRate.Get();
    if (!label) return;
    // Short enough to stay off the heap.
    label->SetText(engine::ShortestFloat(1.0f / engine::Time::DeltaTime()).Str());
}

} // namespace Gulfway::UI
