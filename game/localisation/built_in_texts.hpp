// The game's English texts by key, built in: what the screens show when the language table is
// missing, and the list of keys the game's code asks for. The shipped table's English column
// holds the same texts (a test keeps them equal).
#pragma once

#include <span>
#include <string_view>

#include "game/localisation/language.hpp"

namespace Localization {

struct BuiltInText {
    const char* key;
    const char* english;
};

std::span<const BuiltInText> BuiltInTexts();
// The built-in English text of a key; "" for a key the game does not know.
std::string_view BuiltInEnglishText(std::string_view key);
// The built-in texts as a language named ENGLISH.
Language BuiltInEnglish();

}  // namespace Localization
