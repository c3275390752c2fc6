/*
 * Compares the front store button's skin with the ball skins on each update and shows the matching
 * tab's mark.
 */
#include "content/common/StoreTabs.h"

#include "game/skins/SkinManager.h"

namespace content {

void StoreTabs::Update() {
    const Gulfway::UI::Store* shop = store.Get();
    if (!shop || shop->buttons.empty() || !shop->buttons.front()) return;
    const bool ball = Gulfway::SkinManager::BallSkinsContains(shop->buttons.front()->GetSkinInfo().index);
    // SetActive is called on a change alone.
    if (ballMark && ballMark->ActiveSelf() != ball) ballMark->SetActive(ball);
    if (holeMark && holeMark->ActiveSelf() == ball) holeMark->SetActive(!ball);
}

} // namespace content
