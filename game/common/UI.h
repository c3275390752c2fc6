// UI: the scene's reference holder for the HUD texts, the tile holders and the stick-man.
// Every field is assigned by the scene; the component only publishes itself (UI::In()) and
// shows the coin balance once when it is created.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

class UI : public engine::Component {
public:
    [[nodiscard]] static UI* In() { return _instance.Get(); }

    engine::Ref<engine::Transform> playerMagnet;
    engine::Ref<engine::Transform> stickMan;
    engine::Ref<engine::Transform> poolTransform; ///< tile holders sit two levels below it
    engine::Ref<engine::Transform> cubesHolder;
    engine::Ref<engine::Transform> coinsHolder;
    engine::Ref<engine::Transform> finishMultipliersHolder, finishHolder, wallStackHolders, wallStacks,
        SeparatorHolders, WallStackFirePointsHolders, RoadBlockHolders, WaterBlockHolders, coinHolder;
    engine::Ref<engine::RichText> txtScore;
    engine::Ref<engine::RichText> txtCoinAmount;
    engine::Ref<engine::RichText> txtTotalScore;
    engine::Ref<engine::Transform> redBorder;
    engine::Ref<engine::RichText> successMultiplierText;
    engine::Ref<engine::RichText> successCoinAmount;
    engine::Ref<engine::RichText> successPayoutText; ///< "6 HITS x 4X = 24 COINS"

    void Awake() override;

private:
    static inline engine::Ref<UI> _instance;
};
