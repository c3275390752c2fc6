// FinishMultiplier: the parts of one finish multiplier section that the map loader labels and
// paints; no behaviour of its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class FinishMultiplier : public engine::Component {
public:
    engine::Ref<engine::TextBase> leftX, rightX;
    engine::Ref<engine::GameObject> leftCube, rightCube, centerCube;
};
