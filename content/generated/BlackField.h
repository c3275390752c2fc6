// BlackField: a field of black blocks laid out by BlackGenerator from the bundled image at the
// application's data folder + "/KPX/BlackStatic.png" (our data folder is the shipped assets
// folder; content::RegisterAll sets it). Generation runs at load time, when a scene builds
// the field; a missing or broken image is logged with its path and the field stays empty.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace content::generated {

/// Name of the object BuildBlackField makes.
inline constexpr const char* BlackFieldName = "BlackField";

/// A plain block for the field (a unit box in `material`, no collider: decor).
[[nodiscard]] engine::TemplateRef MakeDecorBlock(const engine::MaterialPtr& material);

/// An object "BlackField" at world `position` (under `parent` when given) whose
/// BlackGenerator has placed `block` once per opaque pixel.
engine::GameObject& BuildBlackField(engine::Vector3 position, engine::TemplateRef block,
                                    engine::Transform* parent = nullptr);

} // namespace content::generated
