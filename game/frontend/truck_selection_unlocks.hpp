// The rules behind the truck page's unlocking: which way each truck is unlocked, the
// unlocked-trucks string (one "0"/"1" per truck in truck order) and the per-truck count of
// watched rewarded videos.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kTruckCount = 5;  // fixed by the browse logic, not by any array length

enum class TruckUnlockKind { Videos, Share, Coins };

// Truck 2 by rewarded videos, truck 3 by sharing, every other truck for coins.
TruckUnlockKind UnlockKindOf(int truck);

// True for truck 1 (free, whatever the store says) and when the truck's character is "1". A
// string too short for the truck reads as locked.
bool IsTruckUnlocked(std::string_view unlocked, int truck);
// The string with the truck's character set to "1" and every other character kept; a string
// too short is first padded with "0".
std::string WithTruckUnlocked(std::string unlocked, int truck);

// Preference key of the videos watched towards a truck: "Video_" + number.
std::string VideoCountKey(int truck);
