// ObjectManager: the scene's reference holder for the player's tower root (`stacks`).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"

class ObjectManager : public engine::Component {
public:
    static inline engine::Ref<ObjectManager> instance;

    engine::Ref<engine::Transform> orvoPlayer;
    engine::Ref<engine::Transform> stacks; ///< the tower root; its local y carries the tower height
    std::vector<engine::MaterialPtr> colorMaterials;

    void Awake() override { instance = this; }
};
