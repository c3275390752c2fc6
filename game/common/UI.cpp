/*
 * Shows 0 when no balance is stored, and skips the label when it is unassigned.
 */
#include "game/common/UI.h"

#include <string>

#include "game/common/Names.h"
#include "platform/storage/PlayerPrefs.h"

void UI::Awake() {
    _instance = this;
    if (engine::RichText* coins = txtCoinAmount.Get())
        coins->SetText(std::to_string(engine::PlayerPrefs::GetInt(keys::Coins, 0)));
}
