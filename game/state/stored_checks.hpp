// Stored values are outside input: a store of another version, a file edited by hand. What the
// game reads for use is brought into the range it works with, while the store keeps what it
// holds until the game writes the key again; each odd value is reported in one warning line.
#pragma once

#include <string_view>

// value clamped to [min, max]; a value outside is reported (once per key and value).
int clampStored(std::string_view key, int value, int min, int max);
// One warning about a stored value the game does not use as it stands, once per key and value.
void reportStoredValue(std::string_view key, std::string_view value, std::string_view useInstead);
// A new process reports again (tests start many games in one).
void forgetStoredValueReports();
// a + b, saturated at the limits of int instead of wrapping.
int saturatingAdd(int a, int b);
