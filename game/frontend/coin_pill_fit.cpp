/*
 * Compares the state of the "+" with the last one applied and, on a change only, lays out the pill
 * and its balance again from the remembered full width.
 */
#include "game/frontend/coin_pill_fit.hpp"

#include "engine/scene/scene_object.hpp"

void CoinPillFit::lateTick() {
    if (!plus) return;
    const int shown = plus->activeSelf() ? 1 : 0;
    if (shown == shown_) return;
    rh::UiRect& pill = object().ui();
    // Measured once, on the first pass, before any cut; later cuts start from these values and so
    // never add up.
    if (shown_ < 0) {
        fullWidth_ = pill.size.x;
        fullX_ = pill.anchoredPosition.x;
    }
    shown_ = shown;
    const float cut = shown ? 0 : plusWidth;
    pill.size.x = fullWidth_ - cut;
    pill.anchoredPosition.x = fullX_ + cut / 2;
    if (count) {
        const float right = rightInset - cut;
        count->ui().size.x = -(leftInset + right);
        count->ui().anchoredPosition.x = (leftInset - right) / 2;
    }
}
