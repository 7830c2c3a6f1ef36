/*
 * Looks up and adds a language's texts, and brings header names to the form in which they are
 * compared.
 */
#include "game/localisation/language.hpp"

#include "game/localisation/letter_case.hpp"

namespace Localization {

std::string Language::ValueOfKey(std::string_view key) const {
    // The map's std::less<> compares the view directly, so no std::string is built for the search.
    auto it = keyValuePair.find(key);
    return it == keyValuePair.end() ? std::string() : it->second;
}

bool Language::SetKeyValue(std::string key, std::string value) {
    return keyValuePair.emplace(std::move(key), std::move(value)).second;
}

std::string LanguageNameOf(std::string_view raw) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!raw.empty() && space(raw.front())) raw.remove_prefix(1);
    while (!raw.empty() && space(raw.back())) raw.remove_suffix(1);
    return UpperCase(raw);
}

}  // namespace Localization
