// The game's English texts by key, built in: what the screens show when the language table is
// missing, and the list of keys the game's code asks for. The shipped table's English column
// holds the same texts (a test keeps them equal).
#pragma once

#include <span>

#include "game/localisation/language.hpp"

namespace Localization {

struct BuiltInText {
    const char* key;
    const char* english;
};

std::span<const BuiltInText> BuiltInTexts();
// The built-in texts as a language named ENGLISH.
Language BuiltInEnglish();

}  // namespace Localization
