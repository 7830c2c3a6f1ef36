/*
 * Fills or lists the numbered places of a text. Both functions try placeAt at successive
 * positions, so they agree on what counts as a place.
 */
#include "game/localisation/text_format.hpp"

#include <algorithm>

namespace Localization {
namespace {

// The place "{digits}" starting at text[at], or -1 (its length in *length).
int placeAt(std::string_view text, std::size_t at, std::size_t* length) {
    if (text[at] != '{') return -1;
    std::size_t end = at + 1;
    int number = 0;
    // Takes at most three digits, so the number stays below 1000 and cannot overflow. "{1234}"
    // stops before the 4, finds no "}" there and counts as plain text.
    while (end < text.size() && end - at <= 3 && text[end] >= '0' && text[end] <= '9')
        number = number * 10 + (text[end++] - '0');
    if (end == at + 1 || end >= text.size() || text[end] != '}') return -1;
    *length = end - at + 1;
    return number;
}

}  // namespace

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        std::size_t length = 0;
        const int place = placeAt(pattern, i, &length);
        if (place >= 0 && place < static_cast<int>(args.size())) {
            out += args[static_cast<std::size_t>(place)];
            // Continues behind the place in the pattern, so a "{0}" inside an argument is not
            // filled in turn.
            i += length;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::vector<int> PlacesIn(std::string_view text) {
    std::vector<int> places;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 0;
        if (const int place = placeAt(text, i, &length); place >= 0) places.push_back(place);
    }
    std::sort(places.begin(), places.end());
    // unique drops only equal neighbours, hence the sort before it: 1, 0, 1 becomes 0, 1, 1 and
    // then 0, 1.
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

}  // namespace Localization
