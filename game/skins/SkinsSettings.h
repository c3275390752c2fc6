// SkinsSettings: the skin catalogue, an authored data asset: the ball and hole skins in store
// order and the one of each kind owned and selected from the start.
#pragma once

#include <vector>

#include "game/skins/SkinInfo.h"
#include "platform/core/Asset.h"

namespace Gulfway {

class SkinsSettings final : public engine::Asset {
public:
    int defalutBallSkinIndex = 0;
    int defaultHoleSkinIndex = 0;
    std::vector<SkinInfo> ballSkins;
    std::vector<SkinInfo> holeSkins;
};

} // namespace Gulfway
