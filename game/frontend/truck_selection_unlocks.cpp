/*
 * Pure functions on a truck number and the "0"/"1" string: they keep no state, so
 * WithTruckUnlocked hands back the new string and the caller has to store it.
 */
#include "game/frontend/truck_selection_unlocks.hpp"

#include <algorithm>

TruckUnlockKind UnlockKindOf(int truck) {
    switch (truck) {
        case 2:
            return TruckUnlockKind::Videos;
        case 3:
            return TruckUnlockKind::Share;
        default:
            return TruckUnlockKind::Coins;
    }
}

bool IsTruckUnlocked(std::string_view unlocked, int truck) {
    if (truck == 1) return true;  // the free truck, whatever the store says
    if (truck < 1) return false;
    const auto index = static_cast<std::size_t>(truck - 1);
    return index < unlocked.size() && unlocked[index] == '1';
}

std::string WithTruckUnlocked(std::string unlocked, int truck) {
    if (truck < 1) return unlocked;
    const auto index = static_cast<std::size_t>(truck - 1);
    // At least kTruckCount characters, more for a higher truck number: "11" with truck 4 grows to
    // "11000" and becomes "11010".
    const std::size_t length = std::max<std::size_t>(kTruckCount, index + 1);
    if (unlocked.size() < length) unlocked.resize(length, '0');
    unlocked[index] = '1';
    return unlocked;
}

std::string VideoCountKey(int truck) {
    return "Video_" + std::to_string(truck);
}
