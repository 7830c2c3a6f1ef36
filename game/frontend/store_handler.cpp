/*
 * Fills the coin shop's video offer label from the shared reward value on activation; an unset
 * label is skipped.
 */
#include "game/frontend/store_handler.hpp"

#include <string>

#include "engine/core/json.hpp"
#include "game/state/static_variables.hpp"

void StoreHandler::onActivate() {
    if (txt_VideoCoins) txt_VideoCoins->text = std::to_string(StaticVariables::iCoin_ShopVideo);
}

std::string StoreHandler::inspectJson() const {
    rh::JsonWriter j;
    j.field("txt_VideoCoins", txt_VideoCoins ? txt_VideoCoins->text : std::string());
    return j.str();
}
