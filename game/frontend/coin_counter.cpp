/*
 * Polls StaticVariables::iTotalCoins each frame and passes a changed balance to show, which
 * remembers it and writes the label.
 */
#include "game/frontend/coin_counter.hpp"

#include <string>

#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/state/static_variables.hpp"

void UpdateCoinCount::OnAwake() {
    show(StaticVariables::iTotalCoins);
}

void UpdateCoinCount::tick() {
    const int balance = StaticVariables::iTotalCoins;
    // The first frame writes even a balance equal to the -1 start marker.
    if (shown_ && balance == currentCoinVal) return;
    show(balance);
}

void UpdateCoinCount::show(int balance) {
    // Remembered even without a label, so tick does not come back here until the balance changes.
    currentCoinVal = balance;
    shown_ = true;
    if (rh::UiLabel* label = _CoinText.get()) {
        label->text = std::to_string(balance);
    } else if (!reportedMissingLabel_) {
        // Set once and never cleared, so a missing label is logged a single time per component.
        reportedMissingLabel_ = true;
        rh::Log::error("UpdateCoinCount on " + object().path() + ": _CoinText is not set");
    }
}

std::string UpdateCoinCount::inspectJson() const {
    rh::JsonWriter j;
    j.field("currentCoinVal", currentCoinVal)
        .field("_CoinText", _CoinText ? _CoinText->text : std::string());
    return j.str();
}
