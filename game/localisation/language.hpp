// One language of the language table: its name and its texts by key.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Localization {

class Language {
  public:
    Language() = default;
    explicit Language(std::string languageName) : name(std::move(languageName)) {}

    std::string name;                                              // upper case, trimmed
    std::map<std::string, std::string, std::less<>> keyValuePair;  // key -> text

    // The key's text, or "" when the language has no such key.
    std::string ValueOfKey(std::string_view key) const;
    // Adds a key; false (nothing changes) when the key is already there.
    bool SetKeyValue(std::string key, std::string value);
};

// A language name of the table's header as the lookups compare it: surrounding white space
// trimmed, letters upper-cased ("  Français " -> "FRANÇAIS").
std::string LanguageNameOf(std::string_view raw);

}  // namespace Localization
