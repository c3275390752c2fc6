// StoreTabs: marks the store tab whose skins are on show (the store itself keeps no tab
// state: it always opens on the ball skins and refills its buttons on each tab press).
#pragma once

#include "game/screens/Store.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace content {

class StoreTabs : public engine::Component {
public:
    engine::Ref<Gulfway::UI::Store> store;
    engine::Ref<engine::GameObject> ballMark; ///< shown under the ball tab while it is on
    engine::Ref<engine::GameObject> holeMark;

    void Update() override;
};

} // namespace content
