/*
 * Publishes the instance on waking and shows the current coin count.
 */
#include "game/level/UI.h"

#include <string>

#include "game/flow/CoinManager.h"

void UI::Awake() {
    _instance = this;
    if (engine::RichText* coins = txtCoinAmount.Get())
        coins->SetText(std::to_string(Gulfway::CoinManager::GetCoinsCount()));
}
