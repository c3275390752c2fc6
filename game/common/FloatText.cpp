/*
 * Folds negative zero into "0", so both zeros share one key.
 */
#include "game/common/FloatText.h"

#include "platform/core/FloatText.h"

namespace runner {

std::string FloatText(float value) {
    std::string text = engine::ShortestFloat(value).Str();
    return text == "-0" ? "0" : text;
}

} // namespace runner
