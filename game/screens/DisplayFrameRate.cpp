#include "game/screens/DisplayFrameRate.h"

#include <charconv>
#include <string>

#include "platform/core/Time.h"

namespace Gulfway::UI {

void DisplayFrameRate::Update() {
    engine::TextBase* label = frameRate.Get();
    if (!label) return;
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, 1.0f / engine::Time::DeltaTime()).ptr;
    label->SetText(std::string(digits, end)); // short enough to stay off the heap
}

} // namespace Gulfway::UI
