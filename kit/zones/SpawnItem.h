// SpawnItem: keeps one copy of Item at the spawner: while none exists it counts 4 seconds of
// physics steps down and then creates one. Without an Item it warns once per countdown.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace Gulfway {

class SpawnItem : public engine::Component {
public:
    static constexpr float SpawnInterval = 4; ///< seconds
    static constexpr std::string_view NoItemWarning = "Please add a item to spawn.";

    engine::TemplateRef Item;

    [[nodiscard]] engine::GameObject* CurrentItem() const { return _currentItem.Get(); }
    [[nodiscard]] float TimeLeft() const { return _spawnTime; }

    void FixedUpdate() override;

private:
    void Spawn();

    engine::Ref<engine::GameObject> _currentItem;
    float _spawnTime = SpawnInterval;
};

} // namespace Gulfway
