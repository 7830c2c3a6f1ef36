// Texts built from numbers keep their words in the language table with numbered places:
// "Watch {0} Videos" reads "{0} Videos ansehen" in German, and the code fills the places.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Localization {

// Replaces every "{i}" with args[i]; places without an argument stay as they are.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);
inline std::string FormatText(std::string_view pattern, std::initializer_list<std::string> args) {
    return FormatText(pattern, std::vector<std::string>(args));
}

// The place numbers a text uses, sorted, each once ("{1} of {0}" -> 0, 1).
std::vector<int> PlacesIn(std::string_view text);

}  // namespace Localization
