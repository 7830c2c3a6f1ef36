/*
 * Brings stored numbers into range and logs the odd ones. clampStored hands a value it had to
 * change to reportStoredValue, which remembers the last value reported under each key until
 * forgetStoredValueReports empties the map.
 */
#include "game/state/stored_checks.hpp"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "engine/core/log.hpp"

namespace {

// Main thread only, like the rest of the game's state.
std::map<std::string, std::string, std::less<>>& reported() {
    static std::map<std::string, std::string, std::less<>> byKey;
    return byKey;
}

// Keeps the warning to one short line: control characters become "?", and 70 bytes come out as the
// first 64 and "...".
std::string printable(std::string_view text) {
    std::string out(text.substr(0, 64));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text.size() > 64 ? out + "..." : out;
}

}  // namespace

void reportStoredValue(std::string_view key, std::string_view value, std::string_view useInstead) {
    auto it = reported().find(key);
    // The same value again stays silent, but a key that goes from 20 to 30 is reported anew.
    if (it != reported().end() && it->second == value) return;
    reported()[std::string(key)] = std::string(value);
    rh::Log::warning("stored value '" + printable(key) + "' is \"" + printable(value) +
                     "\"; using " + std::string(useInstead) + " until the game writes it again");
}

void forgetStoredValueReports() {
    reported().clear();
}

int clampStored(std::string_view key, int value, int min, int max) {
    // std::clamp needs min to be no greater than max.
    const int used = std::clamp(value, min, max);
    if (used != value) reportStoredValue(key, std::to_string(value), std::to_string(used));
    return used;
}

int saturatingAdd(int a, int b) {
    // Added in the wider type because int overflow is undefined; INT_MAX + 1 then comes back as
    // INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
