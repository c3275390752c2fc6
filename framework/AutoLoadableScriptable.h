// AutoLoadableScriptable: the base of settings assets that ScriptableManager loads at start-up
// and hands out by their concrete type.
#pragma once

#include "platform/core/Asset.h"

namespace Torvane::Scriptable {

class AutoLoadableScriptable : public engine::Asset {
protected:
    AutoLoadableScriptable() = default;
};

} // namespace Torvane::Scriptable
