#include "game/screens/DisplayFrameRate.h"

#include <string>

#include "platform/core/FloatText.h"
#include "platform/core/Time.h"

namespace Gulfway::UI {

void DisplayFrameRate::Update() {
    engine::TextBase* label = frameRate.Get();
    if (!label) return;
    label->SetText(engine::ShortestFloat(1.0f / engine::Time::DeltaTime()).Str()); // short enough to stay off the heap
}

} // namespace Gulfway::UI
